#pragma once
// A small HTTP/1.1 server for the updater's tests, listening on 127.0.0.1 only (a port chosen by the
// system). Each path answers with the response set for it (404 otherwise); every connection serves
// one request and closes. The requests are recorded with their header names in lower case. Set as
// the http proxy, it receives requests for other machines with the whole address as their path, so a
// test can see what a client would have sent there without anything leaving this machine.

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessaly::updater::testing {

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int statusCode, std::string bodyBytes) : status(statusCode), body(std::move(bodyBytes)) {}

    int status = 200;
    std::string body;
    bool withContentLength = true;             // false: the body ends when the connection closes
    std::size_t sendOnly = std::string::npos;  // close the connection after this many body bytes
    bool chunked = false;                      // the body in chunked transfer coding
    // Above 0: the body is sent again and again until this many bytes went out or the client left,
    // like a server that does not stop (give no Content-Length with it).
    std::size_t streamBytes = 0;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct RecordedRequest {
    std::string path;
    std::map<std::string, std::string> headers;
};

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string address(const std::string& path) const;

    void set(const std::string& path, HttpResponse response);
    std::vector<RecordedRequest> requests() const;

private:
    void serve();
    void answer(int connection);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpResponse> responses_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
int unusedLoopbackPort();

// Makes the server the http proxy of this process (http_proxy) while the object lives: a plain-http
// request for another machine then reaches the server instead. Loopback addresses stay direct.
class HttpProxyOverride {
public:
    explicit HttpProxyOverride(const LocalHttpServer& proxy);
    ~HttpProxyOverride();
    HttpProxyOverride(const HttpProxyOverride&) = delete;
    HttpProxyOverride& operator=(const HttpProxyOverride&) = delete;

private:
    bool hadProxy_ = false;
    std::string oldProxy_;
};

}  // namespace tessaly::updater::testing
