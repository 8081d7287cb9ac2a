#pragma once
// The download of an update: the file is fetched to its target with progress, speed and remaining
// time reported as it arrives, then its detached signature (the file's address + ".sig") is fetched
// and checked against the publisher's key. The body is taken only up to its Content-Length and
// kMaxBodyBytes (HttpTransfer.h). The file written is deleted whenever the download fails: a broken,
// refused, oversized or cancelled transfer, or a signature that is missing or wrong.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "updater/core/HttpTransfer.h"

namespace tessaly::updater {

// Agent name of the download requests: the program's name.
inline constexpr const char* kDownloadAgentName = "Updrift";
// The body is read in blocks of this many bytes.
inline constexpr std::size_t kDownloadBlockBytes = 10240;

// Told about the download as it goes, on the downloading thread.
class DownloadObserver {
public:
    virtual ~DownloadObserver() = default;
    // The server answered 200 and the target file was created; total 0 when no Content-Length came.
    virtual void onStarted(std::int64_t total) = 0;
    // After every block.
    virtual void onProgress(std::int64_t downloaded, std::int64_t total) = 0;
    // About once a second: the speed and remaining-time texts.
    virtual void onSpeed(const std::string& speed, const std::string& remaining) = 0;
};

enum class DownloadFailure {
    None,
    BadAddress,       // not an http or https address
    InsecureAddress,  // plain http to another machine, or a redirect to one or from https to http:
                      // refused before connecting to it
    Transfer,         // no connection, a status other than 200, a broken transfer or cancelled
    TooLarge,         // the body is longer than its Content-Length or than the size limit
    TargetFile,       // the target file could not be created or written
    Signature,        // the signature is missing, unreadable or does not match
};

struct DownloadResult {
    DownloadFailure failure = DownloadFailure::None;
    std::string detail;      // what went wrong, for the log
    std::string signature;   // the verified signature (kept to check the file again before it is used)
    std::int64_t bytes = 0;  // bytes written to the target

    bool ok() const { return failure == DownloadFailure::None; }
};

class Downloader {
public:
    using MillisecondClock = std::function<std::int64_t()>;

    // `publicKey`: the raw Ed25519 key the file's signature must verify with.
    explicit Downloader(std::string publicKey);

    HttpOptions& httpOptions() { return http_; }
    // The clock of the speed measurement (a steady clock unless replaced).
    void setClock(MillisecondClock clock) { clock_ = std::move(clock); }

    // Fetches `address` into `targetPath` (an old file there is replaced) and checks its signature.
    // On failure no file is left at `targetPath` once this download created one.
    DownloadResult download(const std::string& address, const std::string& targetPath, DownloadObserver& observer,
                            const std::atomic<bool>* cancel = nullptr);

private:
    DownloadResult transfer(const std::string& address, const std::string& targetPath, DownloadObserver& observer,
                            const std::atomic<bool>* cancel);
    DownloadResult verify(const std::string& address, const std::string& targetPath, const std::atomic<bool>* cancel);

    std::string publicKey_;
    HttpOptions http_;
    MillisecondClock clock_;
};

}  // namespace tessaly::updater
