#pragma once
#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <optional>

namespace kit {

// Reads the whole resource at `url` and returns its bytes, or nothing when it cannot be had.
// http and https go through libcurl (redirects followed, only to http and https); an HTTP status of
// 400 or above, a refused or broken connection, a transfer that stalls for a minute, or one not done
// within `timeLimit` (connecting included) is a failure.
// file: addresses read a local regular file. Any other scheme fails.
// A body longer than `maxBytes` is a failure; the transfer stops once it grows past that.
// Synchronous: it blocks the calling thread, so call it from a worker, never from the main thread.
constexpr qint64 kDefaultMaxBodyBytes = qint64(1) << 30;
constexpr std::chrono::milliseconds kDefaultTimeLimit{30000};
std::optional<QByteArray> readURL(const QUrl& url, qint64 maxBytes = kDefaultMaxBodyBytes,
                                  std::chrono::milliseconds timeLimit = kDefaultTimeLimit);

} // namespace kit
