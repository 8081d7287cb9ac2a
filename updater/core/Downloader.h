#pragma once
// The download of an update: the file is fetched to its target with progress, speed and remaining
// time reported as it arrives, then its detached signature (the file's address + ".sig") is fetched
// and checked against the publisher's key. A file whose signature is missing or wrong is deleted.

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
// A signature file is 64 bytes; anything much longer is not one.
inline constexpr std::size_t kMaxSignatureBytes = 1024;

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
    BadAddress,  // not an http or https address
    Transfer,    // no connection, a status other than 200, a broken transfer or cancelled
    TargetFile,  // the target file could not be created or written
    Signature,   // the signature is missing, unreadable or does not match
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
