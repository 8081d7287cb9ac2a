#include "updater/core/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string_view>

#include "updater/core/Address.h"

namespace tessaly::updater {

namespace {

// Redirects followed before a transfer is given up (a loop between two addresses ends here).
constexpr int kMaxRedirects = 5;
// A transfer slower than this many bytes per second for the stall time-out is abandoned.
constexpr long kStallBytesPerSecond = 1;
// The protocols curl may speak for one request. curl follows no redirect itself (each is checked
// here first), so it is allowed none but https even in principle.
constexpr const char* kHttpsOnly = "https";
constexpr const char* kHttpAndHttps = "http,https";
// A loopback address is reached directly, never through a proxy of the environment.
constexpr const char* kEveryHost = "*";
constexpr long kHttpOk = 200;
constexpr long kFirstRedirectStatus = 300;
constexpr long kLastRedirectStatus = 399;
// The body of a redirect is a short note for people and is dropped; a longer one is not a redirect
// worth following. Bytes.
constexpr std::int64_t kMaxRedirectBodyBytes = 64 * 1024;
// Digits of the largest Content-Length read (18 digits stay below the range of a 64-bit count).
constexpr std::size_t kMaxLengthDigits = 18;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string_view trimmedHeaderText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool sameLettersIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A Content-Length value: decimal digits only; -1 when it is anything else.
std::int64_t lengthValue(std::string_view text) {
    if (text.empty() || text.size() > kMaxLengthDigits) return -1;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// One request of a transfer (the first address or one a redirect led to) and what its response said.
struct Request {
    long status = 0;
    bool responded = false;            // the receiver was told about the response
    bool locationSeen = false;         // the response names a new location
    std::int64_t declaredLength = -1;  // its Content-Length, -1 when it has none
    bool lengthUnreadable = false;     // a Content-Length that is no number, or two that differ
    std::int64_t received = 0;         // body bytes handed to the receiver
    std::int64_t redirectBody = 0;     // body bytes of a redirect, dropped
};

struct Transfer {
    CURL* easy = nullptr;
    HttpReceiver* receiver = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::int64_t maxBodyBytes = kMaxBodyBytes;
    Request request;
    bool responded = false;  // some request of the transfer reached the receiver
    bool refused = false;    // the receiver or the size limits stopped the transfer
    bool tooLong = false;
    std::string refusal;  // why the transfer was stopped here, when it was
};

bool isRedirectStatus(long status) { return status >= kFirstRedirectStatus && status <= kLastRedirectStatus; }

bool stop(Transfer& transfer, std::string why, bool tooLong) {
    transfer.refused = true;
    transfer.tooLong = transfer.tooLong || tooLong;
    transfer.refusal = std::move(why);
    return false;
}

// Header lines of every response, the informational ones (1xx) before the final one included: each
// status line starts a new response.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& request = static_cast<Transfer*>(user)->request;
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        request.locationSeen = false;
        request.declaredLength = -1;
        request.lengthUnreadable = false;
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    const std::string_view name = trimmedHeaderText(line.substr(0, colon));
    if (sameLettersIgnoringCase(name, "location")) request.locationSeen = true;
    if (sameLettersIgnoringCase(name, "content-length")) {
        const std::int64_t length = lengthValue(trimmedHeaderText(line.substr(colon + 1)));
        if (length < 0 || (request.declaredLength >= 0 && request.declaredLength != length))
            request.lengthUnreadable = true;
        else
            request.declaredLength = length;
    }
    return bytes;
}

bool respond(Transfer& transfer) {
    Request& request = transfer.request;
    request.responded = transfer.responded = true;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.status);
    if (request.lengthUnreadable) return stop(transfer, "the response's Content-Length is unreadable", false);
    if (request.declaredLength > transfer.maxBodyBytes)
        return stop(transfer,
                    "the response announces " + std::to_string(request.declaredLength) +
                        " bytes, more than the limit of " + std::to_string(transfer.maxBodyBytes),
                    true);
    if (!transfer.receiver->onResponse(request.status, request.declaredLength))
        return stop(transfer, "the response was refused (status " + std::to_string(request.status) + ")", false);
    return true;
}

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    Request& request = transfer.request;
    const size_t bytes = size * count;
    const auto length = static_cast<std::int64_t>(bytes);
    // Any other count than `bytes` stops curl.
    if (!request.responded) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.status);
        if (isRedirectStatus(request.status) && request.locationSeen) {
            request.redirectBody += length;
            if (request.redirectBody <= kMaxRedirectBodyBytes) return bytes;
            stop(transfer, "the redirect's body is longer than " + std::to_string(kMaxRedirectBodyBytes) + " bytes",
                 true);
            return 0;
        }
        if (!respond(transfer)) return 0;
    }
    if (request.declaredLength >= 0 && length > request.declaredLength - request.received) {
        stop(transfer,
             "the body is longer than its Content-Length of " + std::to_string(request.declaredLength) + " bytes",
             true);
        return 0;
    }
    if (length > transfer.maxBodyBytes - request.received) {
        stop(transfer, "the body is longer than the limit of " + std::to_string(transfer.maxBodyBytes) + " bytes",
             true);
        return 0;
    }
    request.received += length;
    if (!transfer.receiver->onBlock(data, bytes)) {
        stop(transfer, "the receiver stopped the transfer", false);
        return 0;
    }
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    return transfer.cancel && transfer.cancel->load() ? 1 : 0;
}

// A failure to connect (not a failure after the connection was made), which earns one more try.
bool failedToConnect(CURL* easy, CURLcode code) {
    if (code == CURLE_COULDNT_CONNECT) return true;
    if (code != CURLE_OPERATION_TIMEDOUT) return false;
    curl_off_t connectTime = 0;
    return curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime == 0;
}

void configure(CURL* easy, const HttpOptions& options, curl_slist* headers, Transfer& transfer, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kHttpsOnly);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // several threads may transfer at once
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options.agent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count()));
    if (options.blockSize > 0) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(options.blockSize));
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

// Points the handle at the next address, which transportFor allowed.
void aimAt(CURL* easy, const std::string& address) {
    const bool loopback = transportFor(address) == Transport::LoopbackHttp;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, loopback ? kHttpAndHttps : kHttpsOnly);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, loopback ? kEveryHost : nullptr);
}

// Where a completed redirect response points, or "" when the response is no redirect.
std::string redirectTarget(CURL* easy, const Request& request) {
    if (request.responded || !isRedirectStatus(request.status) || !request.locationSeen) return {};
    char* target = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target) return {};
    return target;
}

// Collects a small body in memory.
class TextReceiver : public HttpReceiver {
public:
    explicit TextReceiver(std::string& body) : body_(body) {}
    bool onResponse(long status, std::int64_t) override { return status == kHttpOk; }
    bool onBlock(const char* data, std::size_t size) override {
        body_.append(data, size);
        return true;
    }

private:
    std::string& body_;
};

}  // namespace

HttpOutcome httpGet(const std::string& address, const HttpOptions& options, HttpReceiver& receiver,
                    const std::atomic<bool>* cancel) {
    HttpOutcome outcome;
    if (transportFor(address) == Transport::Refused) {
        outcome.addressRefused = true;
        outcome.error = "refused to fetch " + address + ": only https, or plain http to a loopback address";
        return outcome;
    }
    initialiseCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        outcome.error = "no transfer handle";
        return outcome;
    }
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    if (options.reload) {
        curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
        if (list) list = curl_slist_append(list, "Pragma: no-cache");
        headers.reset(list);
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    transfer.easy = easy.get();
    transfer.receiver = &receiver;
    transfer.cancel = cancel;
    transfer.maxBodyBytes = options.maxBodyBytes > 0 ? std::min(options.maxBodyBytes, kMaxBodyBytes) : kMaxBodyBytes;
    configure(easy.get(), options, headers.get(), transfer, errorBuffer);

    std::string current = address;
    CURLcode code = CURLE_OK;
    for (int redirects = 0;; ++redirects) {
        aimAt(easy.get(), current);
        for (int attempt = 0;; ++attempt) {
            errorBuffer[0] = '\0';
            transfer.request = {};
            code = curl_easy_perform(easy.get());
            if (code == CURLE_OK || transfer.request.responded || transfer.refused ||
                attempt >= options.connectRetries || !failedToConnect(easy.get(), code))
                break;
        }
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &transfer.request.status);
        if (code != CURLE_OK) break;
        const std::string target = redirectTarget(easy.get(), transfer.request);
        if (target.empty()) {
            if (!transfer.request.responded) respond(transfer);  // an empty body
            break;
        }
        if (redirects == kMaxRedirects) {
            outcome.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
            break;
        }
        if (!redirectAllowed(current, target)) {
            outcome.addressRefused = true;
            outcome.error = "refused to follow the redirect from " + current + " to " + target +
                            ": only https, or plain http from and to a loopback address";
            break;
        }
        current = target;
    }
    outcome.responded = transfer.responded;
    outcome.status = transfer.request.status;
    outcome.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    outcome.tooLong = transfer.tooLong;
    outcome.completed = code == CURLE_OK && transfer.responded && !transfer.refused && outcome.error.empty();
    if (!outcome.completed && outcome.error.empty())
        outcome.error = transfer.refused ? transfer.refusal : errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    return outcome;
}

HttpOutcome httpGetText(const std::string& address, const HttpOptions& options, std::size_t maxBytes, std::string& body,
                        const std::atomic<bool>* cancel) {
    body.clear();
    HttpOptions bounded = options;
    bounded.maxBodyBytes = std::min(options.maxBodyBytes, static_cast<std::int64_t>(maxBytes));
    TextReceiver receiver(body);
    HttpOutcome outcome = httpGet(address, bounded, receiver, cancel);
    if (!outcome.completed) body.clear();
    return outcome;
}

}  // namespace tessaly::updater
