/*
 * Builds the request addresses of the tutorial service from one base and screens the addresses
 * that its records name. The base is read anew for each request address, so a changed environment
 * variable takes effect at the next call.
 */
#include "Util/TutorialService.h"

#ifndef TIDEWELL_TUTORIAL_SERVICE_BASE
#error "the build gives the tutorial service's address"
#endif

namespace TutorialService {
namespace {

QUrl address(const QString& pathAndQuery)
{
    // An address that does not parse is an invalid URL, which the read refuses.
    return QUrl(tutorialServiceBase() + pathAndQuery, QUrl::StrictMode);
}

} // namespace

QString tutorialServiceBase()
{
    QString base = qEnvironmentVariable("TIDEWELL_TUTORIAL_SERVICE");
    if (base.isEmpty())
        base = QStringLiteral(TIDEWELL_TUTORIAL_SERVICE_BASE);
    // The paths added later start with "/", so a base ending in one would give a double slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QUrl downloadURL(const QString& address)
{
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

QUrl indexURL()
{
    return address(QStringLiteral("/index.htm"));
}

QUrl bookListURL()
{
    return address(QStringLiteral("/book.htm?method=book"));
}

QUrl bookPagesURL(qint64 user, qint64 bookId)
{
    return address(QStringLiteral("/book.htm?method=item&userId=%1&bookId=%2").arg(user).arg(bookId));
}

} // namespace TutorialService
