#pragma once
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace kit {

// Local previews are served through a URL scheme of ours rather than file:, so that a page reads only
// the files of the folder it was granted. The address of a local file is
// "tidewell-local://files/<absolute path>"; the scheme is registered before the application starts.
class LocalFileScheme {
public:
    static const QByteArray& name();
    static QUrl urlForFile(const QString& absolutePath);
};

// Answers requests of the local scheme with files inside one folder. A path that leads outside it,
// by "..", a symbolic link or an absolute path elsewhere, is refused.
class LocalFileSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit LocalFileSchemeHandler(QObject* parent = nullptr);

    // The folder whose files may be read; empty: none.
    void setReadAccessFolder(const QString& folder);
    // The file a request of the scheme reads, or nothing when it must not be read.
    std::optional<QString> fileForUrl(const QUrl& url) const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_root; // canonical, without a trailing slash except for "/"
};

} // namespace kit
