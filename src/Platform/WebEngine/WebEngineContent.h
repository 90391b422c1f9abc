#pragma once
#include "Platform/Web/WebContent.h"

#include <QTimer>
#include <optional>

class QStackedLayout;
class QWebEngineProfile;
class QWebEngineView;
class QPdfView;

namespace kit {

class LocalFileSchemeHandler;
class WebPage;

// A web view's content on Qt WebEngine. It shows a local file with read access to one folder (pages,
// images; PDF files through Qt PDF, which this web engine cannot show), a remote address, or an HTML
// text. Each view has a private, off-the-record profile, so what one view may read no other page can.
class WebEngineContent : public WebContent {
public:
    explicit WebEngineContent(QWidget* parent = nullptr);
    ~WebEngineContent() override;

    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }

    // A file outside the read-access folder loads nothing.
    void loadFileURL(const QUrl& fileUrl, const QUrl& readAccessFolderUrl) override;
    // A load that has not finished after `timeout` is stopped and fails.
    void load(const QUrl& url, std::chrono::seconds timeout) override;
    // An HTML text of any size: one too large for the engine to take in one piece is written into
    // an empty page at the same base address.
    void loadHTMLString(const QString& html, const QUrl& baseUrl) override;

    // Empty when the page has none.
    QString title() const override;
    QUrl url() const override;
    bool isShowingPdf() const override;
    QPdfDocument* pdfDocument() const override { return m_pdfDocument; }
    QWebEnginePage* page() const override;

    void setLinkPolicy(std::function<bool(const QUrl&)> policy) override;
    void setLocalContentCanAccessRemoteUrls(bool allowed) override;

private:
    void showPdf(const QString& path);
    void showPage();
    void finishLater(bool ok);
    void finished(bool ok);
    void writeLargePage(const QString& html);

    Handlers m_handlers;
    QWebEngineProfile* m_profile;
    LocalFileSchemeHandler* m_localFiles;
    WebPage* m_page;
    QWebEngineView* m_view;
    QStackedLayout* m_stack;
    QPdfDocument* m_pdfDocument = nullptr;
    QPdfView* m_pdfView = nullptr;
    QUrl m_localAddress; // of the file loadFileURL shows
    QTimer m_timeout;
    std::optional<QString> m_largePage; // waits for its empty page to load
    int m_loadNumber = 0;               // tells a write's end from that of a later load
};

} // namespace kit
