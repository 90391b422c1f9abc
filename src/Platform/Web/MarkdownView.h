#pragma once
#include <QUrl>
#include <QWidget>
#include <functional>

namespace kit {

class WebView;

// Shows Markdown as a web page: the text becomes HTML (see markdownToHTML) inside the bundle's page
// template "markdown/page.html" with its stylesheet "markdown/markdown.css".
class MarkdownView : public QWidget {
    Q_OBJECT
public:
    using LinkTapHandler = std::function<bool(const QUrl&)>;

    explicit MarkdownView(QWidget* parent = nullptr);

    // Shows `markdown`; `completion` runs once the page has finished loading. A later load replaces
    // an earlier one that has not finished yet, and with it its completion. The text becomes HTML on a
    // worker: some texts take cmark-gfm minutes, and the window goes on meanwhile.
    void load(const QString& markdown, std::function<void()> completion = {});

    // Called with the address of every link the user follows; the view follows it only when the
    // handler answers true. Without a handler links are followed.
    void setLinkTapHandler(LinkTapHandler handler) { m_linkTapHandler = std::move(handler); }

    // The address of the page template; relative links and images in a page resolve against its folder.
    // Empty when the bundle lacks the template.
    QUrl baseURL() const { return m_baseURL; }

    WebView* webView() const { return m_webView; }

private:
    static QString pageFor(const QString& markdown, const QString& pageTemplate, const QString& stylesheet);

    WebView* m_webView;
    QUrl m_baseURL;
    QString m_template;
    QString m_stylesheet;
    LinkTapHandler m_linkTapHandler;
    std::function<void()> m_completion;
    int m_loadNumber = 0; // tells the latest load from earlier ones still being converted
};

} // namespace kit
