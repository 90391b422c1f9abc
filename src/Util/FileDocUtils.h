#pragma once
#include "Util/DirInfo.h"
#include <QList>
#include <QString>

// Listing of one folder for the screens that show folders, and the icon and size text of a file.
class FileDocUtils {
public:
    FileDocUtils() = delete;

    // The folder's visible entries (names beginning with "." left out), folders first, then by name
    // without regard to case. Never fails: a folder that cannot be listed gives an empty list, an
    // entry that vanished or a link that leads nowhere is left out, unreadable attributes give an
    // empty modification text and size 0.
    static QList<DirInfo> getDir(const QString& folderPath);
    // The icon image of a file with this extension (compared exactly, case included).
    static QString getImage(const QString& extension);
    // A short size text: "512 Byte", "1.5 KB", "14 KB", "2.0 MB", "10 MB", "1.50 GB".
    static QString getSize(qint64 bytes);
};
