/*
 * Answers HTTP requests from a single background thread. The constructor opens the listening
 * socket and starts serve, which takes one connection at a time and hands it to answer; that reads
 * the request head, records it, looks up the response by path and sends it. Tests call set and
 * requests from their own thread, so the two containers are shared under the mutex. A response has
 * to be set before the client asks for it. The destructor ends the thread through the stop flag.
 */
#include "tests/updater/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "tests/updater/support/LoopbackListener.h"

namespace tessaly::updater::testing {

namespace {

// How often the serving thread looks at its stop flag while no client connects.
constexpr int kAcceptPollMilliseconds = 50;
// Longest wait for a client's request head, and for a send to make progress.
constexpr int kSocketTimeoutSeconds = 10;
constexpr std::size_t kMaxRequestHeadBytes = 64 * 1024;

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// send may accept only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a client that has left into an error instead of a SIGPIPE; that error, or a send that
// times out, gives false.
bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

std::string reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can have.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Tests talk to 127.0.0.1 directly, whatever proxy the machine is set up with; a peer that closes
// early fails a transfer instead of ending the test program.
struct DirectLoopback {
    DirectLoopback() {
        ::signal(SIGPIPE, SIG_IGN);
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    }
};
// Constructed during static initialisation, so the signal and the environment are set before the
// first test starts a client.
const DirectLoopback kDirectLoopback;

}  // namespace

LocalHttpServer::LocalHttpServer() {
    constexpr int kBacklog = 16;
    listenFd_ = listenOnLoopback(kBacklog, port_);
    // Without a socket no thread is started and listening() stays false, which fixtures check
    // first.
    if (listenFd_ < 0) return;
    // Started last, because serve uses the listening socket at once.
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    // The join comes before the close, as the thread still polls the socket until it sees the
    // flag. That takes up to 50 ms when idle, but longer while a connected client keeps a recv or
    // send waiting.
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string LocalHttpServer::address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::set(const std::string& path, HttpResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    responses_[path] = std::move(response);
}

std::vector<RecordedRequest> LocalHttpServer::requests() const {
    // Returns a copy, so the caller can walk through it while the thread records more.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LocalHttpServer::serve() {
    while (!stop_) {
        pollfd entry{listenFd_, POLLIN, 0};
        // A timeout and an interrupted poll both lead back to the check of the stop flag.
        if (::poll(&entry, 1, kAcceptPollMilliseconds) <= 0) continue;
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        timeval timeout{kSocketTimeoutSeconds, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // Runs on this thread, so the next client waits until this one is done. However early
        // answer returns, the connection is closed below.
        answer(connection);
        ::shutdown(connection, SHUT_WR);
        ::close(connection);
    }
}

void LocalHttpServer::answer(int connection) {
    std::string head;
    char buffer[4096];
    // The head can arrive in pieces of any size, so the blank line that ends it is searched for in
    // everything received so far.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHeadBytes) {
        const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
        // A client that closes or stays silent too long gets no answer and leaves no record.
        if (received <= 0) return;
        head.append(buffer, static_cast<std::size_t>(received));
    }
    RecordedRequest request;
    const auto lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from
    // position 4.
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return;
    request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    for (std::size_t at = lineEnd + 2; at < head.size();) {
        const auto end = head.find("\r\n", at);
        // An empty line, where the next CR LF is found right at the start, marks the end of the
        // headers.
        if (end == std::string::npos || end == at) break;
        const std::string line = head.substr(at, end - at);
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[lower(line.substr(0, colon))] = line.substr(line.find_first_not_of(' ', colon + 1));
        at = end + 2;
    }
    HttpResponse response;
    {
        // One lock covers the record and the lookup. The response is copied, so the lock is free
        // again during the slow sending. Recording comes before the reply, so a client that has
        // its answer is sure to be in requests().
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        const auto found = responses_.find(request.path);
        if (found != responses_.end())
            response = found->second;
        else
            response = {404, "<html>not here</html>"};
    }
    std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonFor(response.status) + "\r\n";
    reply += "Connection: close\r\n";
    // Announces the full body even when sendOnly cuts it short: with a body of 100 bytes and
    // sendOnly 40, the client is promised 100 and loses the connection after 40.
    if (response.withContentLength) reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (response.chunked) reply += "Transfer-Encoding: chunked\r\n";
    for (const auto& [name, value] : response.headers) reply += name + ": " + value + "\r\n";
    reply += "\r\n";
    if (!sendAll(connection, reply.data(), reply.size())) return;
    // An empty body would never advance the count and loop without end, hence the second
    // condition. Whole copies are sent, so the total can exceed the limit: 4 bytes with
    // streamBytes 10 go out three times, 12 bytes in all.
    if (response.streamBytes > 0 && !response.body.empty()) {
        for (std::size_t sent = 0; sent < response.streamBytes && !stop_; sent += response.body.size())
            if (!sendAll(connection, response.body.data(), response.body.size())) return;
        return;
    }
    // sendOnly is npos by default, so the minimum is then the whole body.
    const std::size_t bodyBytes = std::min(response.sendOnly, response.body.size());
    if (response.chunked) {
        char size[32];
        // A chunk starts with its length in hexadecimal, so 255 bytes give "ff". The zero-length
        // chunk added after the data ends the body.
        std::snprintf(size, sizeof size, "%zx\r\n", bodyBytes);
        const std::string chunk = size + response.body.substr(0, bodyBytes) + "\r\n0\r\n\r\n";
        sendAll(connection, chunk.data(), chunk.size());
        return;
    }
    sendAll(connection, response.body.data(), bodyBytes);
}

int unusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    // Port 0 asks the system for a free port, and getsockname then reads back which one it was.
    // The result is 0 if a step fails.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

HttpProxyOverride::HttpProxyOverride(const LocalHttpServer& proxy) {
    // The old value is copied, since the pointer from getenv may not survive the setenv below. The
    // flag tells an unset variable from an empty one, so the destructor can restore either.
    if (const char* old = std::getenv("http_proxy")) {
        hadProxy_ = true;
        oldProxy_ = old;
    }
    ::setenv("http_proxy", proxy.address("").c_str(), 1);
}

HttpProxyOverride::~HttpProxyOverride() {
    if (hadProxy_)
        ::setenv("http_proxy", oldProxy_.c_str(), 1);
    else
        ::unsetenv("http_proxy");
}

}  // namespace tessaly::updater::testing
