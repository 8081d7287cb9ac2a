#pragma once
// A folder held open and locked for one piece of work. The folder is opened without following a
// symbolic link in its last component (a link planted there would send the work elsewhere), and an
// advisory lock (flock) on it makes a second holder, in this process or another, wait until the
// first lets go. The lock is released when the object is destroyed.

#include <string>

namespace tessaly::platform {

enum class FolderLockFailure {
    None,
    Link,       // the path's last component is a symbolic link
    NotFolder,  // the path names something other than a folder (a file, a pipe...)
    System,     // it cannot be opened or locked: errorNumber() says why
    Moved,      // another folder took the path's place while the lock was awaited
};

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens the folder at `path` and takes an exclusive lock on it, waiting for any other holder.
    // False when it is not a folder, is a link, or cannot be opened or locked (failure() says why).
    bool lock(const std::string& path);
    // Takes the lock only when nobody holds it: false at once (failure System, EWOULDBLOCK) otherwise.
    bool tryLock(const std::string& path);
    void unlock();

    bool isLocked() const { return fd_ >= 0; }
    FolderLockFailure failure() const { return failure_; }
    int errorNumber() const { return errorNumber_; }
    // The folder's descriptor while it is locked, -1 otherwise.
    int fd() const { return fd_; }

private:
    bool take(const std::string& path, bool wait);
    bool fail(FolderLockFailure failure, int errorNumber);

    int fd_ = -1;
    FolderLockFailure failure_ = FolderLockFailure::None;
    int errorNumber_ = 0;
};

}  // namespace tessaly::platform
