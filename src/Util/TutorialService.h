#pragma once
#include <QString>
#include <QUrl>

// Where the tutorial service is and its request addresses. The service is reached over plain HTTP at
// tutorialServiceBase: the build setting TIDEWELL_TUTORIAL_SERVICE_BASE, or the environment variable
// TIDEWELL_TUTORIAL_SERVICE when it is set (for tests and for users who run a service of their own).
namespace TutorialService {

// Scheme and host (and port), without a trailing slash.
QString tutorialServiceBase();

// The user id sent with the book pages request: nothing names the reader at the service.
constexpr qint64 userId = 0;

QUrl indexURL();
QUrl bookListURL();
QUrl bookPagesURL(qint64 userId, qint64 bookId);

// The address of a download that a record names (a cover, a page text, an example-code archive):
// an http or https address, since the service's records must not make the app read local files.
// Invalid otherwise.
QUrl downloadURL(const QString& address);

// Largest reply body read for a JSON reply, a page text or a cover image; a longer one fails.
constexpr qint64 maxReplyBytes = 16 * 1024 * 1024;

} // namespace TutorialService
