#include "Platform/WebEngine/LocalFileScheme.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace kit {
namespace {

const QString kHost = QStringLiteral("files");

// Custom schemes must be known to the web engine before the application object exists; a static
// initialiser of the unit that the web view links in is the earliest point.
const bool schemeRegistered = [] {
    QWebEngineUrlScheme scheme(LocalFileScheme::name());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not a local scheme: its pages count as remote ones, which cannot read file: addresses. Only the
    // view that was granted a folder has a handler for the scheme.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
}();

bool isInside(const QString& root, const QString& path)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The engine shows only the text types it knows and would offer any other (a script, a CSV table) as a
// download, which a preview cannot take; such text is served as plain text.
QByteArray contentTypeFor(const QString& path)
{
    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(path);
    const QString name = type.name();
    const bool rendered = name == QLatin1String("text/html") || name == QLatin1String("application/xhtml+xml")
        || name.startsWith(QLatin1String("image/"));
    if (!rendered && type.inherits(QStringLiteral("text/plain")))
        return QByteArrayLiteral("text/plain");
    return name.toUtf8();
}

} // namespace

const QByteArray& LocalFileScheme::name()
{
    static const QByteArray schemeName("tidewell-local");
    return schemeName;
}

QUrl LocalFileScheme::urlForFile(const QString& absolutePath)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(name()));
    url.setHost(kHost);
    url.setPath(absolutePath, QUrl::DecodedMode);
    return url;
}

LocalFileSchemeHandler::LocalFileSchemeHandler(QObject* parent) : QWebEngineUrlSchemeHandler(parent)
{
    Q_ASSERT(schemeRegistered);
}

void LocalFileSchemeHandler::setReadAccessFolder(const QString& folder)
{
    m_root = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

std::optional<QString> LocalFileSchemeHandler::fileForUrl(const QUrl& url) const
{
    if (m_root.isEmpty() || url.scheme() != QLatin1String(LocalFileScheme::name()) || url.host() != kHost)
        return std::nullopt;
    const QString requested = url.path(QUrl::FullyDecoded);
    if (!requested.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // Links resolved: the real file must lie inside the real folder.
    const QFileInfo info(requested);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile() || !isInside(m_root, real))
        return std::nullopt;
    return real;
}

void LocalFileSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const std::optional<QString> path = fileForUrl(job->requestUrl());
    if (!path) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(*path, job); // the job owns the file and ends it with itself
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    job->reply(contentTypeFor(*path), file);
}

} // namespace kit
