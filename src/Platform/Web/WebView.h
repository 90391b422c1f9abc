#pragma once
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <functional>

class QPdfDocument;
class QWebEnginePage;

namespace kit {

class WebContent;

// A web view. It shows a local file with read access to one folder (pages, images, PDF files), a
// remote address, or an HTML text; what it shows is the web engine's content (WebContent), made when
// the view is. Each view has a private, off-the-record profile, so what one view may read no other
// page can. Without the web engine's library the view stays blank and every load fails.
class WebView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDefaultTimeout{60};

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Shows the local file at `fileUrl`; the page may read the files inside `readAccessFolderUrl`
    // (and its sub-folders) and nothing else. A file outside that folder loads nothing.
    void loadFileURL(const QUrl& fileUrl, const QUrl& readAccessFolderUrl);
    // Loads a remote address; a load that has not finished after `timeout` is stopped and fails.
    void load(const QUrl& url, std::chrono::seconds timeout = kDefaultTimeout);
    // Shows `html`; relative addresses in it resolve against `baseUrl`.
    void loadHTMLString(const QString& html, const QUrl& baseUrl);

    // The page's title; empty when the page has none.
    QString title() const;
    QUrl url() const;
    bool isShowingPdf() const;
    // The engine's own objects, for callers that link the engine themselves; none without it.
    QPdfDocument* pdfDocument() const;
    QWebEnginePage* page() const;

    // Asked before the page follows a link the user activated; the link is followed only when it
    // answers true. Without a policy every link is followed.
    void setLinkPolicy(std::function<bool(const QUrl&)> policy);
    // Whether a page with a local address may load remote ones (its images, say); off by default.
    void setLocalContentCanAccessRemoteUrls(bool allowed);

signals:
    void titleChanged(const QString& title);
    // The load ended: shown (true) or failed, stopped or refused (false).
    void loadFinished(bool ok);
    // The engine cannot show the local file that loadFileURL gave it (a word-processor document, a
    // binary file): it would only offer it as a download, which a view does not take.
    void fileCannotBeShown(const QString& path);

private:
    void failLater();

    WebContent* m_content;
};

} // namespace kit
