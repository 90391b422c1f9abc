#pragma once
#include <QString>
#include <QUrl>
#include <optional>

// Where a book's example code lives in the documents folder, and which file a tapped link names.
namespace BookCodeFolder {

// The book's code folder: `documents` + "/" + `codePath`.
QString codeFolder(const QString& documents, const QString& codePath);

// The archive file kept beside the code folder: its parent folder joined with the last path component
// of `codeUrl`; none when the address does not parse or names no file.
std::optional<QString> archiveFile(const QString& codeFolder, const QString& codeUrl);

// The file of the code folder that a link in a page names, when something exists there. A link
// written relative to the page resolves against the page's base address; its path after the base
// address's folder is looked up in the code folder. A web address, a link outside the page's folder,
// one with "." or ".." components, or one that leads (through a symbolic link, say) outside the code
// folder names nothing.
std::optional<QString> fileForLink(const QUrl& link, const QUrl& baseURL, const QString& codeFolder);

// Runs on a worker: writes the downloaded archive beside the code folder, removes the old code folder
// and unpacks the archive there (existing files overwritten). When the archive cannot be written, the
// old code folder stays as it is.
void installArchive(const QByteArray& archive, const QString& archiveFile, const QString& codeFolder);

} // namespace BookCodeFolder
