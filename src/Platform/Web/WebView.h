#pragma once
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <functional>

class QPdfDocument;
class QPdfView;
class QStackedLayout;
class QWebEngineProfile;
class QWebEngineView;

namespace kit {

class LocalFileSchemeHandler;
class WebPage;

// A web view on Qt WebEngine. It shows a local file with read access to one folder (pages, images;
// PDF files through Qt PDF, which this web engine cannot show), a remote address, or an HTML text.
// Each view has a private, off-the-record profile, so what one view may read no other page can.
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
    QPdfDocument* pdfDocument() const { return m_pdfDocument; }
    WebPage* page() const { return m_page; }

    // Asked before the page follows a link the user activated (see WebPage::setLinkPolicy).
    void setLinkPolicy(std::function<bool(const QUrl&)> policy);

signals:
    void titleChanged(const QString& title);
    // The load ended: shown (true) or failed, stopped or refused (false).
    void loadFinished(bool ok);
    // The engine cannot show the local file that loadFileURL gave it (a word-processor document, a
    // binary file): it would only offer it as a download, which a view does not take.
    void fileCannotBeShown(const QString& path);

private:
    void showPdf(const QString& path);
    void showPage();
    void finishLater(bool ok);

    QWebEngineProfile* m_profile;
    LocalFileSchemeHandler* m_localFiles;
    WebPage* m_page;
    QWebEngineView* m_view;
    QStackedLayout* m_stack;
    QPdfDocument* m_pdfDocument = nullptr;
    QPdfView* m_pdfView = nullptr;
    QUrl m_localAddress; // of the file loadFileURL shows
    QTimer m_timeout;
};

} // namespace kit
