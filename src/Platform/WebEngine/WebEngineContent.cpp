/*
 * Shows web pages and PDF files in one widget, with a stack that switches between the engine's
 * view and a PDF view made on first use. Each load call first resets what the previous one left:
 * the load number, a waiting large text, the local address and the timer. Page loads end in the
 * page's loadFinished signal, large HTML texts in a script's result, and PDF files or refused
 * addresses in finishLater. These ways meet in finished, which tells the web view.
 */
#include "Platform/WebEngine/WebEngineContent.h"

#include "Platform/WebEngine/LocalFileScheme.h"
#include "Platform/WebEngine/WebPage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPdfDocument>
#include <QPdfView>
#include <QStackedLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kit {

WebEngineContent::WebEngineContent(QWidget* parent)
    : WebContent(parent)
    , m_profile(new QWebEngineProfile(this)) // no storage name: off the record, nothing kept on disk
    , m_localFiles(new LocalFileSchemeHandler(m_profile))
    , m_page(new WebPage(m_profile, this))
    , m_view(new QWebEngineView(this))
    , m_stack(new QStackedLayout(this))
{
    m_profile->installUrlSchemeHandler(LocalFileScheme::name(), m_localFiles);
    // A local preview reads its folder through the scheme handler and nothing through file:.
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    m_view->setPage(m_page);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_view);

    m_timeout.setSingleShot(true);
    // Stopping the page makes the engine end the load itself, so a timeout is reported through
    // loadFinished like other failures.
    connect(&m_timeout, &QTimer::timeout, m_page, [this] { m_page->triggerAction(QWebEnginePage::Stop); });
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* download) {
        download->cancel();
        // Downloads are all cancelled, but only that of the local file being loaded is reported.
        // The other kinds of load clear m_localAddress, so a download they cause goes unreported.
        if (!m_localAddress.isEmpty() && download->url() == m_localAddress && m_handlers.fileCannotBeShown)
            m_handlers.fileCannotBeShown(m_localAddress.path(QUrl::FullyDecoded));
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this] {
        if (m_handlers.titleChanged)
            m_handlers.titleChanged(title());
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_timeout.stop();
        // The waiting text is taken out whatever the result, so it is written at most once. When
        // the empty page has loaded, the load is not over yet: writeLargePage reports its end.
        if (std::optional<QString> html = std::exchange(m_largePage, std::nullopt); html && ok) {
            writeLargePage(*html);
            return;
        }
        // While a PDF shows, a signal from the page belongs to an earlier page load; showPdf
        // reports its own result.
        if (!isShowingPdf())
            finished(ok);
    });
}

WebEngineContent::~WebEngineContent()
{
    // A page must go before its profile, and the view before its page.
    delete m_view;
    // Left to QObject, the children would be deleted in the order they were made, the profile
    // first.
    delete m_page;
}

void WebEngineContent::loadFileURL(const QUrl& fileUrl, const QUrl& readAccessFolderUrl)
{
    ++m_loadNumber;
    m_largePage.reset();
    m_timeout.stop();
    // The folder is set before anything loads, because the scheme handler checks requests against
    // it. A folder address that is not a local file becomes an empty one, which refuses all files.
    m_localFiles->setReadAccessFolder(readAccessFolderUrl.isLocalFile() ? readAccessFolderUrl.toLocalFile() : QString());
    const QUrl address = LocalFileScheme::urlForFile(QFileInfo(fileUrl.toLocalFile()).absoluteFilePath());
    m_localAddress = address;
    if (!fileUrl.isLocalFile()) {
        finishLater(false);
        return;
    }
    // The PDF reader opens the file directly rather than through the scheme handler, so fileForUrl
    // has to apply the same folder check here. The suffix is compared without case: "report.PDF"
    // counts too.
    if (QFileInfo(fileUrl.toLocalFile()).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        if (const std::optional<QString> path = m_localFiles->fileForUrl(address))
            showPdf(*path);
        else
            finishLater(false);
        return;
    }
    showPage();
    m_page->load(address);
}

void WebEngineContent::load(const QUrl& url, std::chrono::seconds timeout)
{
    ++m_loadNumber;
    m_largePage.reset();
    m_localAddress.clear();
    showPage();
    if (!url.isValid()) {
        finishLater(false);
        return;
    }
    m_timeout.start(timeout);
    m_page->load(url);
}

void WebEngineContent::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    ++m_loadNumber;
    m_largePage.reset();
    m_localAddress.clear();
    m_timeout.stop();
    showPage();
    // The engine takes an HTML text as a data: address, percent-encoded, of at most 2 MB.
    constexpr qsizetype largestAddress = 2 * 1024 * 1024;
    // The encoded size decides, not the text's length, as one byte can become three characters.
    // For example, 700,000 "<" signs become 2,100,000 characters of "%3C", more than the 2,097,152
    // allowed, so that text takes the longer way below.
    if (html.toUtf8().toPercentEncoding().size() + 64 < largestAddress) {
        m_page->setHtml(html, baseUrl);
        return;
    }
    // The text waits here while an empty page loads with the same base address; the loadFinished
    // handler then picks it up.
    m_largePage = html;
    m_page->setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>"),
                    baseUrl);
}

void WebEngineContent::writeLargePage(const QString& html)
{
    // The page's own address stays, so that its relative links and images resolve as on a small page.
    const QByteArray quoted = QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact);
    // JSON quoting makes the text a script string. QJsonDocument takes only an array or object at
    // the top, so the text is wrapped in an array and the outer brackets are cut off: ["a\"b"]
    // becomes "a\"b".
    const QString script = QStringLiteral("document.open(); document.write(") + QString::fromUtf8(quoted.mid(1, quoted.size() - 2))
        + QStringLiteral("); document.close(); true;");
    const int load = m_loadNumber;
    // The result arrives later, when another load may have begun; the number taken before the call
    // tells, and a stale result is dropped. The script ends in true, so one that breaks off gives
    // no true value and counts as a failed load.
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [this, load](const QVariant& written) {
        if (load == m_loadNumber)
            finished(written.toBool());
    });
}

QString WebEngineContent::title() const
{
    if (isShowingPdf())
        return {};
    // The engine falls back to the address for a page without a title.
    const QString title = m_page->title();
    const QUrl address = m_page->url();
    if (title == address.toString() || title == address.toString(QUrl::RemoveScheme).mid(2)
        || title == address.toDisplayString() || title == address.toDisplayString(QUrl::RemoveScheme).mid(2))
        return {};
    return title;
}

QUrl WebEngineContent::url() const
{
    return m_page->url();
}

bool WebEngineContent::isShowingPdf() const
{
    return m_pdfView && m_stack->currentWidget() == m_pdfView;
}

QWebEnginePage* WebEngineContent::page() const
{
    return m_page;
}

void WebEngineContent::setLinkPolicy(std::function<bool(const QUrl&)> policy)
{
    m_page->setLinkPolicy(std::move(policy));
}

void WebEngineContent::setLocalContentCanAccessRemoteUrls(bool allowed)
{
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, allowed);
}

// The PDF view and document are made for the first PDF and reused for later ones. The view is
// brought to the front before loading, so isShowingPdf already holds when the result is reported,
// and it stays there even if loading fails.
void WebEngineContent::showPdf(const QString& path)
{
    if (!m_pdfView) {
        m_pdfDocument = new QPdfDocument(this);
        m_pdfView = new QPdfView(this);
        m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
        m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        m_pdfView->setDocument(m_pdfDocument);
        m_stack->addWidget(m_pdfView);
    }
    m_stack->setCurrentWidget(m_pdfView);
    const bool ok = m_pdfDocument->load(path) == QPdfDocument::Error::None;
    finishLater(ok);
}

void WebEngineContent::showPage()
{
    m_stack->setCurrentWidget(m_view);
}

void WebEngineContent::finishLater(bool ok)
{
    // Callers expect the end of a load to arrive after the call that started it, as the engine does.
    QMetaObject::invokeMethod(this, [this, ok] { finished(ok); }, Qt::QueuedConnection);
}

void WebEngineContent::finished(bool ok)
{
    if (m_handlers.loadFinished)
        m_handlers.loadFinished(ok);
}

} // namespace kit
