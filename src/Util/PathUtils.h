#pragma once
#include <QString>

// Display form of paths: the documents folder shows as "Documents", the app bundle as "APP" and the
// iCloud documents folder as "iCloud". Only for showing text, never for opening files. Any thread.
class PathUtils {
public:
    static QString filterPath(const QString& text);
};
