#pragma once
#include "Platform/UI/ViewController.h"
#include "Platform/Web/WebView.h"

#include <QPointer>
#include <QString>
#include <optional>

// The web preview: a local file (a page with read access to its own folder, an image, a PDF; for a file
// the web view cannot show, a page that offers it to the default application) or a remote address, under a navigation bar whose back button closes it. The creator sets exactly one of
// path and urlString before the view loads, wraps the screen in a plain navigation container and
// presents that. A local file keeps the title its creator gave; a remote page's title follows the page.
class NoPreviewPage;

class PyWebView : public kit::ViewController {
    Q_OBJECT
public:
    explicit PyWebView(QObject* parent = nullptr);
    ~PyWebView() override;

    std::optional<QString> path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    std::optional<QString> urlString() const { return m_urlString; }
    void setUrlString(const QString& urlString) { m_urlString = urlString; }

    // Made when the view loads.
    kit::WebView* webView() const { return m_webView; }
    // Shown in place of the web view for a local file that it cannot show; none until then.
    NoPreviewPage* noPreviewPage() const;

    // The back button: closes the presented container.
    void doBack();

    // What a remote address load asks for when it does not end.
    static constexpr int remoteTimeoutSeconds = 60;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadLocalFile(const QString& path);
    void loadRemoteAddress(const QString& address);
    void showNoPreviewPage(const QString& path);

    std::optional<QString> m_path;
    std::optional<QString> m_urlString;
    QPointer<kit::WebView> m_webView;
    QPointer<NoPreviewPage> m_noPreviewPage;
};
