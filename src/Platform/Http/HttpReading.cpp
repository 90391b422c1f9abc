// Reads http and https addresses for kit::readURL (see URLReading.h), with libcurl.
#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <optional>

namespace {

// Connecting also counts towards the whole time limit, so a shorter limit ends it sooner.
constexpr long kConnectTimeoutSeconds = 30;
// A transfer slower than one byte per second for this long is given up.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 10;

struct Body {
    QByteArray bytes;
    qint64 maxBytes;
};

// libcurl calls this for each piece of the body as it arrives. Any result other than the piece's
// length makes the transfer fail.
size_t appendToBody(char* data, size_t size, size_t count, void* target)
{
    auto* body = static_cast<Body*>(target);
    const size_t length = size * count;
    // With a limit of 10 and 8 bytes held, a piece of 4 would make 12 and is refused, while a
    // piece of 2 still fits.
    if (qint64(body->bytes.size()) + qint64(length) > body->maxBytes)
        return 0; // aborts the transfer
    body->bytes.append(data, qsizetype(length));
    return length;
}

std::optional<QByteArray> readHttp(const QUrl& url, qint64 maxBytes, std::chrono::milliseconds timeLimit)
{
    static std::once_flag curlReady;
    // The global set-up must be complete before the first handle is made; threads that arrive
    // meanwhile wait here.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl)
        return std::nullopt;
    Body body{{}, maxBytes};
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list, so a server cannot lead the transfer on to a file: address,
    // for example.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // 0 would mean no limit at all, so the shortest limit is one millisecond.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max<std::chrono::milliseconds::rep>(timeLimit.count(), 1)));
    // This refuses a body whose announced size is too large before it is read; appendToBody()
    // enforces the limit where no size is announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L); // status >= 400 fails the transfer
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(curl);
    // Freed before the result is looked at, so that success and failure both release the handle.
    curl_easy_cleanup(curl);
    if (result != CURLE_OK)
        return std::nullopt;
    return std::move(body.bytes);
}

} // namespace

// C linkage keeps the exported name plain, so that it can be looked up as "kitReadHttp". The
// parameters must stay in step with ReadHttp in URLReading.cpp. `body` is assigned only on
// success.
extern "C" Q_DECL_EXPORT bool kitReadHttp(const QUrl& url, qint64 maxBytes, qint64 timeLimitMs, QByteArray& body)
{
    std::optional<QByteArray> read = readHttp(url, maxBytes, std::chrono::milliseconds(timeLimitMs));
    if (!read)
        return false;
    body = std::move(*read);
    return true;
}
