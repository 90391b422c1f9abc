#include "Book/BookCodeFolder.h"
#include "Platform/Foundation/FilePaths.h"

#include "Platform/Archive/Zip.h"
#include "Platform/Foundation/FileManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

namespace BookCodeFolder {
namespace {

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

// Removes every symbolic link under `folder` whose target lies outside it (or nowhere), so that the
// folder, once moved into place, leads nowhere else.
void removeLinksLeading(const QString& folder)
{
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink())
            continue;
        const QString target = entry.canonicalFilePath();
        if (target.isEmpty() || !isInside(target, realFolder))
            QFile::remove(entry.filePath());
    }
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
    if (!kit::itemExists(file))
        return std::nullopt;
    // What the path leads to, links followed, must lie inside the code folder itself.
    const QString realFolder = QFileInfo(codeFolder).canonicalFilePath();
    const QString realFile = QFileInfo(file).canonicalFilePath();
    if (realFile.isEmpty() || !isInside(realFile, realFolder))
        return std::nullopt;
    return file;
}

bool mayFill(const QString& codeFolder)
{
    if (!kit::itemExists(codeFolder))
        return true;
    const QFileInfo folder(codeFolder);
    const QFileInfo mark(codeFolder + u'/' + markerName);
    return folder.isDir() && !folder.isSymLink() && mark.isFile() && !mark.isSymLink();
}

void installArchive(const QByteArray& archive, const QString& archiveFile, const QString& codeFolder)
{
    if (!mayFill(codeFolder))
        return;
    QDir().mkpath(parentOf(codeFolder));
    QFile file(archiveFile);
    // NewOnly: a file of the user's that bears the archive's name is never replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(archive) != archive.size()
        || !file.flush()) {
        const bool written = file.isOpen();
        file.close();
        if (written)
            file.remove(); // a half-written archive would pass for the book's code at the next opening
        return;
    }
    file.close();

    // Unpacked out of sight first; only the archive's folder named like the code folder is kept.
    QTemporaryDir staging(kit::FileManager::temporaryPath() + QStringLiteral("book-code-XXXXXX"));
    if (!staging.isValid() || kit::Zip::unzipFile(archiveFile, staging.path(), false))
        return;
    const QString staged = staging.path() + u'/' + QFileInfo(codeFolder).fileName();
    const QFileInfo stagedInfo(staged);
    if (!stagedInfo.isDir() || stagedInfo.isSymLink())
        return;
    removeLinksLeading(staged);
    QFile mark(staged + u'/' + markerName);
    if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    mark.close();

    std::error_code error;
    if (!mayFill(codeFolder)) // made meanwhile by someone else
        return;
    if (kit::itemExists(codeFolder)) {
        std::filesystem::remove_all(kit::fsPath(codeFolder), error);
        if (error)
            return;
    }
    std::filesystem::rename(kit::fsPath(staged), kit::fsPath(codeFolder), error);
    if (error) // another file system: copied instead, links as links
        std::filesystem::copy(kit::fsPath(staged), kit::fsPath(codeFolder),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                              error);
}

} // namespace BookCodeFolder
