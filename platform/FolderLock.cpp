#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"

namespace tessaly::platform {

namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

FolderLock::~FolderLock() { unlock(); }

bool FolderLock::lock(const std::string& path) { return take(path, true); }

bool FolderLock::tryLock(const std::string& path) { return take(path, false); }

void FolderLock::unlock() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor of the open folder releases the flock
    fd_ = -1;
}

bool FolderLock::fail(FolderLockFailure failure, int errorNumber) {
    unlock();
    failure_ = failure;
    errorNumber_ = errorNumber;
    return false;
}

bool FolderLock::take(const std::string& path, bool wait) {
    unlock();
    failure_ = FolderLockFailure::None;
    errorNumber_ = 0;
    // Without its trailing '/' the last component is the folder itself, so O_NOFOLLOW applies to it.
    const std::string folder = withoutTrailingSlashes(path);
    fd_ = ::open(folder.c_str(), kFolderOpenFlags);
    if (fd_ < 0) {
        const int error = errno;
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) return fail(FolderLockFailure::Link, error);
            if (!S_ISDIR(st.st_mode)) return fail(FolderLockFailure::NotFolder, error);
        }
        return fail(FolderLockFailure::System, error);
    }
    const int operation = wait ? LOCK_EX : LOCK_EX | LOCK_NB;
    while (::flock(fd_, operation) != 0) {
        if (errno == EINTR) continue;
        return fail(FolderLockFailure::System, errno);
    }
    // The lock is on the folder that was opened; the path must still lead to it, or the work would
    // be done in another place than the one locked.
    struct stat held {}, named {};
    if (::fstat(fd_, &held) != 0 || ::lstat(folder.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino)
        return fail(FolderLockFailure::Moved, ENOENT);
    return true;
}

}  // namespace tessaly::platform
