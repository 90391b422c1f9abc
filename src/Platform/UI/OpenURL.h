#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace kit {

// Opens an address with the application that takes its scheme: the app's own handler when one is
// set, else the desktop's (a browser for http, the mail program for mailto:, the default application
// for a file). False when the address is not valid or nothing took it.
bool openURL(const QUrl& url);

// Whether an address of this scheme would be taken: by the app's own handler, or by a desktop
// application registered for it (the freedesktop.org MIME associations) through xdg-open.
bool canOpenURLScheme(const QString& scheme);

// Makes the app take addresses of `scheme` itself; an empty handler gives the scheme back to the
// desktop. Main thread only.
void setURLHandler(const QString& scheme, std::function<bool(const QUrl&)> handler);

} // namespace kit
