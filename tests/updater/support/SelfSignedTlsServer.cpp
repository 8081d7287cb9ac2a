/*
 * Serves HTTPS from one background thread that accepts and answers one connection at a time. The
 * constructor builds the TLS context, then the listening socket, then starts the thread; the
 * destructor raises stop_ and joins before it frees what the thread uses. The counters and the
 * stop flag are atomic because the caller and the thread share them.
 */
#include "tests/updater/support/SelfSignedTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/updater/support/LoopbackListener.h"

namespace tessaly::updater::testing {

namespace {

constexpr int kAcceptPollMilliseconds = 50;
// Bounds each blocking send and receive, so a client that goes silent cannot hold up the thread,
// and with it the destructor's join, without end.
constexpr int kSocketTimeoutSeconds = 10;
constexpr long kCertificateLifetimeSeconds = 3600;

// A self-signed certificate for 127.0.0.1 with a new P-256 key, installed in a server context.
SSL_CTX* makeContext() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    bool ok = key && certificate && context;
    if (ok) {
        // The stored version counts from zero, so 2 means X.509 v3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), kCertificateLifetimeSeconds);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equal to subject, signed below with the certificate's own key, is what makes it
        // self-signed.
        X509_set_issuer_name(certificate, name);
        ok = X509_sign(certificate, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(context, certificate) == 1 &&
             SSL_CTX_use_PrivateKey(context, key) == 1;
    }
    // The context holds its own references to both, so the local ones are released on success and
    // failure alike.
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

}  // namespace

SelfSignedTlsServer::SelfSignedTlsServer(std::string body) : body_(std::move(body)), context_(makeContext()) {
    constexpr int kBacklog = 4;
    listenFd_ = listenOnLoopback(kBacklog, port_);
    if (listenFd_ < 0) return;
    thread_ = std::thread([this] { serve(); });
}

SelfSignedTlsServer::~SelfSignedTlsServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    SSL_CTX_free(context_);
}

std::string SelfSignedTlsServer::address(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void SelfSignedTlsServer::serve() {
    while (!stop_ && context_) {
        pollfd entry{listenFd_, POLLIN, 0};
        // A timeout returns 0 and leads back to the loop's test, so an idle server notices stop_
        // within about 50 ms.
        if (::poll(&entry, 1, kAcceptPollMilliseconds) <= 0) continue;
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        timeval timeout{kSocketTimeoutSeconds, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        SSL* tls = SSL_new(context_);
        SSL_set_fd(tls, connection);
        // A client that rejects the certificate breaks off the handshake, so this fails and
        // neither counter moves.
        if (SSL_accept(tls) == 1) {
            ++handshakes_;
            char buffer[4096];
            std::string head;
            int received = 0;
            // The blank line may be split across two reads, so all the text gathered so far is
            // searched. A closed connection, an error or a timeout ends the loop without it, and
            // no reply is sent.
            while (head.find("\r\n\r\n") == std::string::npos && (received = SSL_read(tls, buffer, sizeof buffer)) > 0)
                head.append(buffer, static_cast<std::size_t>(received));
            if (head.find("\r\n\r\n") != std::string::npos) {
                const std::string reply =
                    "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(body_.size()) +
                    "\r\n\r\n" + body_;
                if (SSL_write(tls, reply.data(), static_cast<int>(reply.size())) > 0) ++served_;
            }
            SSL_shutdown(tls);
        }
        SSL_free(tls);
        ::close(connection);
    }
}

}  // namespace tessaly::updater::testing
