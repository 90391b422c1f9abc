/*
 * Sends a URL either to a handler the app has set for its scheme or to the desktop, and answers
 * whether a scheme could be taken at all. Both paths look in the same handler table first, and
 * schemes are lower-cased when stored and when looked up, so their case does not matter. The
 * desktop's association files are read just for the question, afresh each time it gets that far,
 * so a newly registered application is noticed without a restart.
 */
#include "OpenURL.h"
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>

namespace kit {

namespace {

QHash<QString, std::function<bool(const QUrl&)>>& appHandlers()
{
    // Built on first use, so a handler can be set even from another file's static initialiser.
    static QHash<QString, std::function<bool(const QUrl&)>> handlers;
    return handlers;
}

QStringList pathList(const char* variable, const QString& fallback)
{
    // Unset and empty variables both give the fallback, and empty entries are dropped: "/a::/b"
    // yields "/a" and "/b".
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

// The desktop's MIME association files (freedesktop.org), most important first.
QStringList associationFiles()
{
    const QString home = QDir::homePath();
    QStringList files;
    for (const QString& dir : pathList("XDG_CONFIG_HOME", home + "/.config"))
        files << dir + "/mimeapps.list";
    for (const QString& dir : pathList("XDG_CONFIG_DIRS", "/etc/xdg"))
        files << dir + "/mimeapps.list";
    for (const QString& dir : pathList("XDG_DATA_HOME", home + "/.local/share"))
        files << dir + "/applications/mimeapps.list" << dir + "/applications/mimeinfo.cache";
    for (const QString& dir : pathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        files << dir + "/applications/mimeapps.list" << dir + "/applications/mimeinfo.cache";
    return files;
}

// Whether any association file names an application for `mimeType` (outside a list of removals).
bool desktopHasApplicationFor(const QString& mimeType)
{
    // The equals sign keeps the prefix test exact: the key for http must not match a line for
    // https.
    const QString key = mimeType + u'=';
    for (const QString& path : associationFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        bool removals = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Any other group header ends a run of removals. A value made up of semicolons alone
            // names no application.
            if (line.startsWith(u'['))
                removals = line == u"[Removed Associations]";
            else if (!removals && line.startsWith(key) && !line.mid(key.size()).remove(u';').trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

} // namespace

bool openURL(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const auto handler = appHandlers().constFind(url.scheme().toLower());
    // The handler's answer is final: when it returns false, the desktop is not tried.
    if (handler != appHandlers().cend())
        return (*handler)(url);
    return QDesktopServices::openUrl(url);
}

bool canOpenURLScheme(const QString& scheme)
{
    const QString lower = scheme.toLower();
    if (appHandlers().contains(lower))
        return true;
    if (QStandardPaths::findExecutable("xdg-open").isEmpty())
        return false;
    // Files are opened by their own type, so the file scheme needs no association.
    return lower == u"file" || desktopHasApplicationFor("x-scheme-handler/" + lower);
}

void setURLHandler(const QString& scheme, std::function<bool(const QUrl&)> handler)
{
    if (handler)
        appHandlers().insert(scheme.toLower(), std::move(handler));
    else
        appHandlers().remove(scheme.toLower());
}

} // namespace kit
