#pragma once
#include <QFileInfo>
#include <QString>
#include <filesystem>

namespace kit {

// Something is at the path: a file, a folder, or a link (even one that leads nowhere).
inline bool itemExists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// The path as the standard library's file-system calls take it, with every character kept.
inline std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace kit
