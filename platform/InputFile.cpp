/*
 * Opens regular files for reading, refusing folders, pipes and devices, and reads them whole or in
 * blocks. Both open methods check the type by path, open without blocking, and pass the descriptor
 * to adopt, which checks the type again and records size and modification time. openBelow also
 * walks the path folder by folder and refuses symbolic links from the starting folder's last
 * component down. The reason for a failure stays in failure_ and errorNumber_.
 */
#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace tessaly::platform {

namespace {

// O_NONBLOCK: opening a pipe does not wait for a writer (the opened file's type is checked right
// after); O_NOCTTY: a terminal is never made the controlling one.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
constexpr int kFolderFlags = O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NOFOLLOW;
constexpr std::size_t kReadAllBlockBytes = 64 * 1024;

// Closes the descriptor on early returns too; the negative value of a failed open is ignored.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

InputFailure failureForType(mode_t mode) { return S_ISDIR(mode) ? InputFailure::Folder : InputFailure::NotPlainFile; }

// The names of a relative path; empty names (from "//") and "." are dropped.
std::vector<std::string> namesOf(const std::string& relativePath) {
    // Both "a//./b/" and "/a/b" give a and b; ".." is kept for the caller to reject.
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= relativePath.size()) {
        const std::size_t slash = relativePath.find('/', start);
        const std::size_t end = slash == std::string::npos ? relativePath.size() : slash;
        const std::string name = relativePath.substr(start, end - start);
        if (!name.empty() && name != ".") names.push_back(name);
        start = end + 1;
    }
    return names;
}

}  // namespace

InputFile::~InputFile() { close(); }

void InputFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string InputFile::failureReason() const {
    if (failure_ == InputFailure::NotPlainFile) return "not a regular file";
    return std::strerror(errorNumber_);
}

// Returns false so that callers can return its result directly. They pass errno by value, so the
// close() here cannot change the number.
bool InputFile::fail(InputFailure failure, int errorNumber) {
    close();
    failure_ = failure;
    errorNumber_ = failure == InputFailure::Folder ? EISDIR : errorNumber;
    return false;
}

// Takes over fd: stores it on success, closes it on failure. The type is checked again on the
// descriptor itself, because the path may have come to name something else between stat and open.
bool InputFile::adopt(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(InputFailure::System, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(failureForType(st.st_mode), 0);
    }
    // Reads of a plain file never wait; the flag only mattered for the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    failure_ = InputFailure::None;
    errorNumber_ = 0;
    size_ = static_cast<std::int64_t>(st.st_size);
    modified_ = st.st_mtime;
    return true;
}

bool InputFile::open(const std::string& path) {
    close();
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted here, unlike in
    // openBelow. Checking first avoids opening devices, where the open itself can have effects.
    if (::stat(path.c_str(), &st) != 0) return fail(InputFailure::System, errno);
    if (!S_ISREG(st.st_mode)) return fail(failureForType(st.st_mode), 0);
    const int fd = ::open(path.c_str(), kReadFlags);
    if (fd < 0) return fail(InputFailure::System, errno);
    return adopt(fd);
}

bool InputFile::openBelow(const std::string& folder, const std::string& relativePath) {
    close();
    std::string root = folder;
    // A trailing '/' would make the open follow a link in the folder's last component.
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const std::vector<std::string> names = namesOf(relativePath);
    if (names.empty()) return fail(InputFailure::Folder, EISDIR);
    for (const std::string& name : names)
        if (name == "..") return fail(InputFailure::System, EINVAL);  // the file must lie below the folder

    FdCloser at{::open(root.c_str(), kFolderFlags)};
    if (at.fd < 0) return fail(InputFailure::System, errno);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        FdCloser next{::openat(at.fd, names[i].c_str(), kFolderFlags)};
        if (next.fd < 0) return fail(InputFailure::System, errno);
        // After the swap, next holds the parent folder and closes it when the iteration ends. For
        // "a/b/c.png" the loop opens a, then b, and leaves the last name to the checks below.
        std::swap(at.fd, next.fd);
    }
    struct stat st {};
    // A link is reported as itself here and so fails the regular-file test; O_NOFOLLOW on the open
    // covers a link that appears in between.
    if (::fstatat(at.fd, names.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fail(InputFailure::System, errno);
    if (!S_ISREG(st.st_mode)) return fail(failureForType(st.st_mode), 0);
    const int fd = ::openat(at.fd, names.back().c_str(), kReadFlags | O_NOFOLLOW);
    if (fd < 0) return fail(InputFailure::System, errno);
    return adopt(fd);
}

long InputFile::read(char* buffer, std::size_t size) {
    if (fd_ < 0) {
        failure_ = InputFailure::System;
        errorNumber_ = EBADF;
        return -1;
    }
    std::size_t got = 0;
    // Keeps reading until the buffer is full or the file ends, so a count below size means end of
    // file.
    while (got < size) {
        const ssize_t n = ::read(fd_, buffer + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure_ = InputFailure::System;
            errorNumber_ = errno;
            return -1;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

bool readPlainFile(const std::string& path, std::string& contents, InputFailure* failure) {
    contents.clear();
    InputFile file;
    bool ok = file.open(path);
    if (ok) {
        std::string block(kReadAllBlockBytes, '\0');
        for (;;) {
            const long got = file.read(block.data(), block.size());
            if (got < 0) {
                ok = false;
                contents.clear();
                break;
            }
            contents.append(block.data(), static_cast<std::size_t>(got));
            // A file of exactly 65536 bytes fills the first block, and a second read returning 0
            // stops the loop.
            if (static_cast<std::size_t>(got) < block.size()) break;
        }
    }
    if (failure) *failure = file.failure();
    return ok;
}

}  // namespace tessaly::platform
