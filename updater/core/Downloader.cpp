/*
 * Fetches a file to disk and reports success only once its detached signature has verified.
 * download() first runs transfer(), where httpGet drives a TargetWriter that creates the file,
 * writes the blocks and tells the observer, and then verify(), which fetches the signature and
 * checks the stored file. Cleanup is split the same way: transfer() removes what a failed transfer
 * created, download() removes a file that failed verification. Both requests share http_, so
 * settings must be made before download() is called.
 */
#include "updater/core/Downloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/FileSystem.h"
#include "updater/core/Address.h"
#include "updater/core/DownloadTexts.h"
#include "updater/core/Signature.h"

namespace tessaly::updater {

namespace {

constexpr long kHttpOk = 200;

// A steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only differences between two readings mean anything.
std::int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes the body into the target file, created once the server has answered 200, and reports
// progress and speed.
class TargetWriter : public HttpReceiver {
public:
    // Observer and clock are kept by reference and must outlive the writer. The clock is called
    // right here, so it must not be an empty function.
    TargetWriter(const std::string& path, DownloadObserver& observer, const Downloader::MillisecondClock& clock)
        : path_(path), observer_(observer), clock_(clock), meter_(clock()) {}
    ~TargetWriter() override { close(); }

    bool onResponse(long status, std::int64_t contentLength) override {
        status_ = status;
        // Decided before the target is touched: after a 404, for instance, an older file at that
        // path is still there.
        if (status != kHttpOk) return false;
        // A fresh file: an old one (or anything else put at the name) goes first, and a symbolic
        // link is never followed.
        if (!platform::removeFile(path_) && errno != ENOENT) return fileFailed();
        // O_EXCL makes the open fail if something appears at the name between the removal and this
        // call.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) return fileFailed();
        // Set only after the open succeeded, because transfer() deletes the target on failure only
        // when this download created it.
        created_ = true;
        // A missing Content-Length arrives as -1 and becomes 0, which the text functions treat as
        // an unknown total.
        total_ = contentLength > 0 ? contentLength : 0;
        // Restarts the measurement, so that connecting and following redirects do not drag down
        // the first speed shown.
        meter_ = SpeedMeter(clock_());
        observer_.onStarted(total_);
        return true;
    }

    bool onBlock(const char* data, std::size_t size) override {
        if (!writeAll(data, size)) return fileFailed();
        downloaded_ += static_cast<std::int64_t>(size);
        observer_.onProgress(downloaded_, total_);
        SpeedMeter::Stretch stretch;
        if (meter_.add(static_cast<std::int64_t>(size), clock_(), stretch))
            observer_.onSpeed(speedText(stretch.bytes, stretch.milliseconds),
                              remainingTimeText(total_, downloaded_, stretch.bytes, stretch.milliseconds));
        return true;
    }

    // Closes the file; false when the last writes could not be completed.
    bool close() {
        // A file that was never opened counts as closed; otherwise a refused address or status
        // would be reported as a TargetFile failure.
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        // Reset even when close() failed: the number may soon belong to another file, and the
        // destructor calls close() again.
        fd_ = -1;
        return closed;
    }

    // The target file was created by this download.
    bool created() const { return created_; }
    bool fileFailedFlag() const { return fileFailed_; }
    long status() const { return status_; }
    std::int64_t downloaded() const { return downloaded_; }

private:
    bool writeAll(const char* data, std::size_t size) {
        // Repeats until the whole block is written, as write() may take only part of it; an
        // interrupted call is simply tried again.
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }
    bool fileFailed() {
        fileFailed_ = true;
        return false;
    }

    std::string path_;
    DownloadObserver& observer_;
    const Downloader::MillisecondClock& clock_;
    SpeedMeter meter_;
    int fd_ = -1;
    bool created_ = false;
    bool fileFailed_ = false;
    long status_ = 0;
    std::int64_t total_ = 0;
    std::int64_t downloaded_ = 0;
};

}  // namespace

Downloader::Downloader(std::string publicKey) : publicKey_(std::move(publicKey)), clock_(steadyMilliseconds) {
    http_.agent = kDownloadAgentName;
    http_.blockSize = kDownloadBlockBytes;
}

DownloadResult Downloader::download(const std::string& address, const std::string& targetPath,
                                    DownloadObserver& observer, const std::atomic<bool>* cancel) {
    DownloadResult result = transfer(address, targetPath, observer, cancel);
    if (!result.ok()) return result;
    DownloadResult verified = verify(address, targetPath, cancel);
    // verify() starts from a fresh result, so the byte count is carried over, also when the
    // signature fails and the file is removed.
    verified.bytes = result.bytes;
    if (!verified.ok()) platform::removeFile(targetPath);
    return verified;
}

DownloadResult Downloader::transfer(const std::string& address, const std::string& targetPath,
                                    DownloadObserver& observer, const std::atomic<bool>* cancel) {
    DownloadResult result;
    const auto normalised = normaliseAddress(address);
    if (!normalised) {
        result.failure = DownloadFailure::BadAddress;
        result.detail = "not an http or https address: " + address;
        return result;
    }
    TargetWriter writer(targetPath, observer, clock_);
    const HttpOutcome outcome = httpGet(*normalised, http_, writer, cancel);
    // Closed explicitly because the destructor would discard the result, and a failed close can
    // mean lost data. It also comes before verify() reads the file.
    const bool closed = writer.close();
    result.bytes = writer.downloaded();
    // The specific causes come first: a file failure, a refused address and an oversized body all
    // leave the transfer incomplete as well, and would otherwise be reported as Transfer.
    if (writer.fileFailedFlag() || !closed) {
        result.failure = DownloadFailure::TargetFile;
        result.detail = "cannot write " + targetPath;
    } else if (outcome.addressRefused) {
        result.failure = DownloadFailure::InsecureAddress;
        result.detail = outcome.error;
    } else if (outcome.tooLong) {
        result.failure = DownloadFailure::TooLarge;
        result.detail = outcome.error;
    } else if (!outcome.completed) {
        result.failure = DownloadFailure::Transfer;
        result.detail = outcome.responded && writer.status() != kHttpOk
                            ? "the server answered " + std::to_string(writer.status())
                            : outcome.error;
    }
    // Part of a file is no file: nothing of a failed transfer stays behind.
    if (!result.ok() && writer.created()) platform::removeFile(targetPath);
    return result;
}

DownloadResult Downloader::verify(const std::string& address, const std::string& targetPath,
                                  const std::atomic<bool>* cancel) {
    DownloadResult result;
    const auto signatureAddress = signatureAddressFor(address);
    std::string signature;
    HttpOptions options = http_;
    options.blockSize = 0;
    // The missing address must be tested first, since the fetch dereferences it. A fetch that does
    // not complete, even a cancelled one, ends as a Signature failure.
    if (!signatureAddress ||
        !httpGetText(*signatureAddress, options, kMaxSignatureBytes, signature, cancel).completed) {
        result.failure = DownloadFailure::Signature;
        result.detail = "no signature at " + signatureAddress.value_or(address + ".sig");
    } else if (!verifyFileSignature(targetPath, signature, publicKey_)) {
        result.failure = DownloadFailure::Signature;
        result.detail = "the signature of " + targetPath + " does not match the publisher's key";
    } else {
        // Handed out only after it verified, in the form it was fetched in.
        result.signature = signature;
    }
    return result;
}

}  // namespace tessaly::updater
