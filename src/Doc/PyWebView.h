#pragma once
#include "Platform/UI/ViewController.h"
#include "Platform/Web/WebView.h"

#include <QPointer>
#include <QString>
#include <optional>

// The web preview: a local file (a page with read access to its own folder, an image, a PDF) or a
// remote address, under a navigation bar whose back button closes it. The creator sets exactly one of
// path and urlString before the view loads, wraps the screen in a plain navigation container and
// presents that. A local file keeps the title its creator gave; a remote page's title follows the page.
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

    std::optional<QString> m_path;
    std::optional<QString> m_urlString;
    QPointer<kit::WebView> m_webView;
};
