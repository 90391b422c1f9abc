#include "Platform/Web/MarkdownView.h"

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Web/MarkdownRenderer.h"
#include "Platform/Web/WebView.h"

#include <QFile>
#include <QPointer>
#include <QVBoxLayout>

namespace kit {
namespace {

const QString kContentMark = QStringLiteral("{{content}}");
const QString kStylesheetMark = QStringLiteral("{{stylesheet}}");

QString readText(const std::optional<QString>& path)
{
    if (!path)
        return {};
    QFile file(*path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void replaceFirst(QString& text, const QString& mark, const QString& replacement)
{
    const qsizetype at = text.indexOf(mark);
    if (at >= 0)
        text.replace(at, mark.size(), replacement);
}

} // namespace

MarkdownView::MarkdownView(QWidget* parent) : QWidget(parent), m_webView(new WebView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);

    const std::optional<QString> templatePath = Bundle::main().pathForResource(QStringLiteral("markdown/page"), QStringLiteral("html"));
    m_template = readText(templatePath);
    if (templatePath && m_template.contains(kContentMark))
        m_baseURL = QUrl::fromLocalFile(*templatePath);
    else
        qWarning("The bundle's Markdown page template is missing; pages show unstyled.");
    // The stylesheet goes into the page itself, so the page needs no access to local files.
    m_stylesheet = readText(Bundle::main().pathForResource(QStringLiteral("markdown/markdown"), QStringLiteral("css")));

    // The page's address is a local file's, yet its images may come from the network. The page holds no
    // scripts (raw HTML is left out of the text), so letting it reach remote addresses is safe.
    m_webView->setLocalContentCanAccessRemoteUrls(true);
    m_webView->setLinkPolicy([this](const QUrl& url) { return m_linkTapHandler ? m_linkTapHandler(url) : true; });
    connect(m_webView, &WebView::loadFinished, this, [this](bool ok) {
        if (!ok || !m_completion)
            return;
        const std::function<void()> completion = std::exchange(m_completion, {});
        completion();
    });
}

void MarkdownView::load(const QString& markdown, std::function<void()> completion)
{
    m_completion = {}; // the page shown now may still finish: that is not this load's end
    const int load = ++m_loadNumber;
    QPointer<MarkdownView> self(this);
    const QString pageTemplate = m_baseURL.isEmpty() ? QString() : m_template;
    Dispatch::globalQueue().async([self, load, markdown, pageTemplate, stylesheet = m_stylesheet,
                                   completion = std::move(completion)]() mutable {
        QString page = pageFor(markdown, pageTemplate, stylesheet);
        Dispatch::mainQueue().async([self, load, page = std::move(page), completion = std::move(completion)]() mutable {
            if (!self || load != self->m_loadNumber)
                return;
            self->m_completion = std::move(completion);
            self->m_webView->loadHTMLString(page, self->m_baseURL);
        });
    });
}

QString MarkdownView::pageFor(const QString& markdown, const QString& pageTemplate, const QString& stylesheet)
{
    const QString body = markdownToHTML(markdown);
    if (pageTemplate.isEmpty())
        return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>%1</body></html>").arg(body);
    // The body goes in last, so that nothing in a page's text is taken for a mark.
    QString page = pageTemplate;
    replaceFirst(page, kStylesheetMark, stylesheet);
    replaceFirst(page, kContentMark, body);
    return page;
}

} // namespace kit
