/*
 * Forwards loads, queries and settings to the content widget that the web engine's library makes,
 * and turns that widget's handlers into signals. The content is made once, in the constructor, and
 * may be null from then on. In that case queries give empty values, settings are dropped, and a
 * load reports its failure through failLater.
 */
#include "Platform/Web/WebView.h"

#include "Platform/Web/WebContent.h"
#include "Platform/Web/WebEngineLibrary.h"

#include <QVBoxLayout>

namespace kit {

WebView::WebView(QWidget* parent) : QWidget(parent), m_content(WebEngineLibrary::makeContent(this))
{
    if (!m_content)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    // The handlers are matched by position, so their order must stay that of the fields in
    // WebContent::Handlers.
    m_content->setHandlers({
        [this](const QString& title) { emit titleChanged(title); },
        [this](bool ok) { emit loadFinished(ok); },
        [this](const QString& path) { emit fileCannotBeShown(path); },
    });
}

WebView::~WebView()
{
    // The content goes first: it must not call back into a view being destroyed.
    delete m_content;
}

void WebView::loadFileURL(const QUrl& fileUrl, const QUrl& readAccessFolderUrl)
{
    if (m_content)
        m_content->loadFileURL(fileUrl, readAccessFolderUrl);
    else
        failLater();
}

void WebView::load(const QUrl& url, std::chrono::seconds timeout)
{
    if (m_content)
        m_content->load(url, timeout);
    else
        failLater();
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    if (m_content)
        m_content->loadHTMLString(html, baseUrl);
    else
        failLater();
}

QString WebView::title() const
{
    return m_content ? m_content->title() : QString();
}

QUrl WebView::url() const
{
    return m_content ? m_content->url() : QUrl();
}

bool WebView::isShowingPdf() const
{
    return m_content && m_content->isShowingPdf();
}

QPdfDocument* WebView::pdfDocument() const
{
    return m_content ? m_content->pdfDocument() : nullptr;
}

QWebEnginePage* WebView::page() const
{
    return m_content ? m_content->page() : nullptr;
}

void WebView::setLinkPolicy(std::function<bool(const QUrl&)> policy)
{
    // Without content the policy is not kept for later, since no content is made after the
    // constructor.
    if (m_content)
        m_content->setLinkPolicy(std::move(policy));
}

void WebView::setLocalContentCanAccessRemoteUrls(bool allowed)
{
    if (m_content)
        m_content->setLocalContentCanAccessRemoteUrls(allowed);
}

// The queued call lets a caller connect to loadFinished just after starting the load and still
// hear of the failure. With the view as context, the call is dropped if the view is destroyed
// first.
void WebView::failLater()
{
    // As the engine does, the end of a load arrives after the call that started it.
    QMetaObject::invokeMethod(this, [this] { emit loadFinished(false); }, Qt::QueuedConnection);
}

} // namespace kit
