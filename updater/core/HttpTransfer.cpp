#include "updater/core/HttpTransfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tessaly::updater {

namespace {

// Redirects followed before a transfer is given up (a loop between two addresses ends here).
constexpr long kMaxRedirects = 5;
// A transfer slower than this many bytes per second for the stall time-out is abandoned.
constexpr long kStallBytesPerSecond = 1;
// The only protocols spoken, on the first request and after redirects.
constexpr const char* kWebProtocols = "http,https";
constexpr long kHttpOk = 200;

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

struct Transfer {
    CURL* easy = nullptr;
    HttpReceiver* receiver = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    bool responded = false;
    bool refused = false;
    long status = 0;
};

bool respond(Transfer& transfer) {
    transfer.responded = true;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) length = -1;
    if (!transfer.receiver->onResponse(transfer.status, static_cast<std::int64_t>(length))) {
        transfer.refused = true;
        return false;
    }
    return true;
}

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer.responded && !respond(transfer)) return 0;  // any other count than `bytes` stops curl
    if (!transfer.receiver->onBlock(data, bytes)) {
        transfer.refused = true;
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

void configure(CURL* easy, const std::string& address, const HttpOptions& options, curl_slist* headers,
               Transfer& transfer, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // several threads may transfer at once
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options.agent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count()));
    if (options.blockSize > 0) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(options.blockSize));
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

// Collects a small body in memory.
class TextReceiver : public HttpReceiver {
public:
    TextReceiver(std::string& body, std::size_t maxBytes) : body_(body), maxBytes_(maxBytes) {}
    bool onResponse(long status, std::int64_t) override { return status == kHttpOk; }
    bool onBlock(const char* data, std::size_t size) override {
        if (size > maxBytes_ - body_.size()) {
            tooLong_ = true;
            return false;
        }
        body_.append(data, size);
        return true;
    }
    bool tooLong() const { return tooLong_; }

private:
    std::string& body_;
    std::size_t maxBytes_;
    bool tooLong_ = false;
};

}  // namespace

HttpOutcome httpGet(const std::string& address, const HttpOptions& options, HttpReceiver& receiver,
                    const std::atomic<bool>* cancel) {
    initialiseCurlOnce();
    HttpOutcome outcome;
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
    configure(easy.get(), address, options, headers.get(), transfer, errorBuffer);

    CURLcode code = CURLE_OK;
    for (int attempt = 0;; ++attempt) {
        errorBuffer[0] = '\0';
        code = curl_easy_perform(easy.get());
        if (code == CURLE_OK || transfer.responded || attempt >= options.connectRetries ||
            !failedToConnect(easy.get(), code))
            break;
    }
    if (code == CURLE_OK && !transfer.responded) respond(transfer);  // an empty body
    outcome.responded = transfer.responded;
    outcome.status = transfer.status;
    outcome.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    outcome.completed = code == CURLE_OK && !transfer.refused;
    if (!outcome.completed) {
        if (transfer.refused)
            outcome.error = "the response was refused (status " + std::to_string(transfer.status) + ")";
        else
            outcome.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    }
    return outcome;
}

HttpOutcome httpGetText(const std::string& address, const HttpOptions& options, std::size_t maxBytes, std::string& body,
                        const std::atomic<bool>* cancel) {
    body.clear();
    TextReceiver receiver(body, maxBytes);
    HttpOutcome outcome = httpGet(address, options, receiver, cancel);
    if (receiver.tooLong()) outcome.error = "the response is longer than " + std::to_string(maxBytes) + " bytes";
    if (!outcome.completed) body.clear();
    return outcome;
}

}  // namespace tessaly::updater
