#pragma once
// An HTTPS server on 127.0.0.1 with a freshly made self-signed certificate (for "127.0.0.1"), which
// no client that verifies certificates may trust. It answers every request it manages to read with
// 200 and a fixed body, and counts the requests it served.

#include <atomic>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

namespace tessaly::updater::testing {

class SelfSignedTlsServer {
public:
    explicit SelfSignedTlsServer(std::string body);
    ~SelfSignedTlsServer();
    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

    bool listening() const { return listenFd_ >= 0 && context_ != nullptr; }
    // "https://127.0.0.1:<port>" + path.
    std::string address(const std::string& path) const;
    int handshakes() const { return handshakes_; }
    int served() const { return served_; }

private:
    void serve();

    std::string body_;
    SSL_CTX* context_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace tessaly::updater::testing
