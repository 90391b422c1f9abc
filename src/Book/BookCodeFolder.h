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

// The file inside a code folder that marks it as made by a book download (hidden from listings).
inline const QString markerName = QStringLiteral(".tidewell-book-code");

// Whether a book download may fill `codeFolder`: nothing is there, or a real folder (no link) that
// holds the marker. A folder without it is the user's or the app's own and is never touched.
bool mayFill(const QString& codeFolder);

// Runs on a worker. When a folder that no book download made stands at `codeFolder`, does nothing.
// Otherwise writes the downloaded archive beside the code folder (never over an existing file),
// unpacks it into a staging folder of the app's temporary folder and, when it holds a folder named
// like the code folder, marks that folder, puts it in place of the old code folder and drops the rest
// (links leading out of the folder included). Nothing outside the code folder but the archive file is
// ever written; the old code stays when the archive cannot be written or holds no such folder.
void installArchive(const QByteArray& archive, const QString& archiveFile, const QString& codeFolder);

} // namespace BookCodeFolder
