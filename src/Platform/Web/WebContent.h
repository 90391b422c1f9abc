#pragma once
#include <QString>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <functional>

class QPdfDocument;
class QWebEnginePage;

namespace kit {

// What a web view shows, as the web engine's library makes it (see WebEngineLibrary): pages on Qt
// WebEngine, PDF files on Qt PDF. The app reaches it only through this class, which needs neither
// library, so that they are loaded when the first web view is made rather than at launch.
class WebContent : public QWidget {
public:
    // How the content tells its web view what happened.
    struct Handlers {
        std::function<void(const QString& title)> titleChanged;
        // The load ended: shown (true) or failed, stopped or refused (false).
        std::function<void(bool ok)> loadFinished;
        // The engine cannot show the local file that loadFileURL gave it.
        std::function<void(const QString& path)> fileCannotBeShown;
    };

    using QWidget::QWidget;
    ~WebContent() override = default;

    virtual void setHandlers(Handlers handlers) = 0;

    virtual void loadFileURL(const QUrl& fileUrl, const QUrl& readAccessFolderUrl) = 0;
    virtual void load(const QUrl& url, std::chrono::seconds timeout) = 0;
    virtual void loadHTMLString(const QString& html, const QUrl& baseUrl) = 0;

    virtual QString title() const = 0;
    virtual QUrl url() const = 0;
    virtual bool isShowingPdf() const = 0;
    virtual QPdfDocument* pdfDocument() const = 0;
    virtual QWebEnginePage* page() const = 0;

    virtual void setLinkPolicy(std::function<bool(const QUrl&)> policy) = 0;
    // Whether a page loaded from a local address may load remote ones (images of a Markdown page).
    virtual void setLocalContentCanAccessRemoteUrls(bool allowed) = 0;
};

} // namespace kit
