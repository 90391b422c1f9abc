#include "Book/BookCodeFolder.h"

#include "Platform/Archive/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace BookCodeFolder {
namespace {

bool existsAt(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// The folder of a path (everything before its last component).
QString parentOf(const QString& path)
{
    return path.left(path.lastIndexOf(u'/'));
}

bool hasDotComponents(const QString& relative)
{
    for (const QStringView component : QStringView(relative).split(u'/')) {
        if (component == u"." || component == u"..")
            return true;
    }
    return false;
}

bool isInside(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder + u'/');
}

} // namespace

QString codeFolder(const QString& documents, const QString& codePath)
{
    return documents + u'/' + codePath;
}

std::optional<QString> archiveFile(const QString& codeFolder, const QString& codeUrl)
{
    const QUrl url(codeUrl, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString name = url.fileName(QUrl::FullyDecoded);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        return std::nullopt;
    return parentOf(codeFolder) + u'/' + name;
}

std::optional<QString> fileForLink(const QUrl& link, const QUrl& baseURL, const QString& codeFolder)
{
    if (!link.isLocalFile() || !baseURL.isLocalFile() || codeFolder.isEmpty())
        return std::nullopt;
    const QString baseFolder = parentOf(baseURL.path(QUrl::FullyDecoded));
    const QString linkPath = link.path(QUrl::FullyDecoded);
    if (!isInside(linkPath, baseFolder))
        return std::nullopt;
    const QString relative = linkPath.mid(baseFolder.size()); // "/" followed by the link's path
    if (hasDotComponents(relative))
        return std::nullopt;
    const QString file = codeFolder + relative;
    if (!existsAt(file))
        return std::nullopt;
    // What the path leads to, links followed, must lie inside the code folder itself.
    const QString realFolder = QFileInfo(codeFolder).canonicalFilePath();
    const QString realFile = QFileInfo(file).canonicalFilePath();
    if (realFile.isEmpty() || !isInside(realFile, realFolder))
        return std::nullopt;
    return file;
}

void installArchive(const QByteArray& archive, const QString& archiveFile, const QString& codeFolder)
{
    const QString parent = parentOf(codeFolder);
    QDir().mkpath(parent);
    QFile file(archiveFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.flush()) {
        file.close();
        file.remove(); // a half-written archive would pass for the book's code at the next opening
        return;
    }
    file.close();
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(codeFolder.toStdU16String()), error);
    kit::Zip::unzipFile(archiveFile, parent, true);
}

} // namespace BookCodeFolder
