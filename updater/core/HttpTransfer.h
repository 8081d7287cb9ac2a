#pragma once
// HTTP GET through one curl easy handle per transfer: the agent name, the proxy settings of the
// environment (http_proxy, https_proxy, no_proxy), a connect time-out with one connect retry, an
// optional "no-cache" request for a fresh copy, the final status and Content-Length of the response,
// and the body handed over block by block. https certificates and host names are always verified.
//
// Only https is spoken, and plain http to a loopback address (transportFor in Address.h); an address
// outside that is refused before any connection. Redirects are followed here, not by curl, so every
// new address is checked the same way first, and a redirect from https to plain http is refused.
// No body is taken beyond the length its Content-Length announces, nor beyond a size limit.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace tessaly::updater {

// The largest body any transfer takes, bytes (1 GiB). The biggest thing the updater fetches is a
// release installer of some tens of megabytes; the limit leaves it ample room to grow, while a
// server that never stops sending can fill no more than this of the disk.
inline constexpr std::int64_t kMaxBodyBytes = std::int64_t{1} << 30;

struct HttpOptions {
    std::string agent;
    bool reload = false;  // "Cache-Control: no-cache": caches on the way must fetch a fresh copy
    std::chrono::milliseconds connectTimeout{2000};
    int connectRetries = 1;
    // The transfer is abandoned when no byte arrives for this long (a server that stopped answering).
    std::chrono::seconds stallTimeout{60};
    // Size of the receive buffer, so blocks arrive at most this big; 0 keeps curl's own size.
    std::size_t blockSize = 0;
    // The body is refused once it grows beyond this many bytes, and at once when its Content-Length
    // announces more. Never more than kMaxBodyBytes, whatever is set here.
    std::int64_t maxBodyBytes = kMaxBodyBytes;
};

// Receives one response.
class HttpReceiver {
public:
    virtual ~HttpReceiver() = default;
    // Called once before the first block of the body (at the end for an empty body) with the final
    // HTTP status and the Content-Length (-1 when the response carries none; never more than the
    // size limit). False stops the transfer.
    virtual bool onResponse(long status, std::int64_t contentLength) = 0;
    // One block of the body. False stops the transfer.
    virtual bool onBlock(const char* data, std::size_t size) = 0;
};

struct HttpOutcome {
    bool completed = false;  // the whole body arrived and the receiver took every block
    bool responded = false;  // a response arrived (onResponse was called)
    long status = 0;         // its status
    bool cancelled = false;  // stopped through the cancel flag
    // The address, or the address a redirect led to, may not be fetched (transportFor, redirectAllowed):
    // nothing was sent to it.
    bool addressRefused = false;
    // The body was longer than its Content-Length or than the size limit, or announced more than the
    // limit: the transfer was stopped there.
    bool tooLong = false;
    std::string error;  // what went wrong when not completed
};

// Fetches the address. `cancel`, when given, is polled during the transfer and stops it when set.
HttpOutcome httpGet(const std::string& address, const HttpOptions& options, HttpReceiver& receiver,
                    const std::atomic<bool>* cancel = nullptr);

// Fetches a small resource into memory: completed only with status 200 and at most maxBytes of body
// (the smaller of maxBytes and options.maxBodyBytes).
HttpOutcome httpGetText(const std::string& address, const HttpOptions& options, std::size_t maxBytes, std::string& body,
                        const std::atomic<bool>* cancel = nullptr);

}  // namespace tessaly::updater
