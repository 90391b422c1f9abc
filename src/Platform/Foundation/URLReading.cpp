/*
 * Chooses a reader by the scheme of the address: web addresses go to a function in a plug-in
 * library, file addresses to a direct read of the disk. Both hold to the byte limit and give no
 * value on failure.
 */
#include "Platform/Foundation/URLReading.h"

#include "Platform/Foundation/PlugIns.h"

#include <QFile>
#include <QFileInfo>

namespace kit {
namespace {

// HTTP goes through libcurl in a plug-in library, loaded with the first address read: most launches
// read none. Its entry fills `body` and answers whether the read succeeded.
using ReadHttp = bool (*)(const QUrl& url, qint64 maxBytes, qint64 timeLimitMs, QByteArray& body);

std::optional<QByteArray> readHttp(const QUrl& url, qint64 maxBytes, std::chrono::milliseconds timeLimit)
{
    // Resolved once for the process: if that fails, the pointer stays null and later web reads
    // fail too. The cast is unchecked, so ReadHttp must match the plug-in's function exactly.
    static const auto read = reinterpret_cast<ReadHttp>(resolvePlugIn(QStringLiteral(KIT_HTTP_LIBRARY), "kitReadHttp"));
    QByteArray body;
    if (!read || !read(url, maxBytes, qint64(timeLimit.count()), body))
        return std::nullopt;
    return body;
}

std::optional<QByteArray> readFile(const QUrl& url, qint64 maxBytes)
{
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (path.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).size() > maxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // The size is checked again because the file may have grown since the first check.
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> readURL(const QUrl& url, qint64 maxBytes, std::chrono::milliseconds timeLimit)
{
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return readHttp(url, maxBytes, timeLimit);
    if (scheme == QLatin1String("file"))
        return readFile(url, maxBytes);
    return std::nullopt;
}

} // namespace kit
