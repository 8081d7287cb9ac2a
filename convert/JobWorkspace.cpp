#include "convert/JobWorkspace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/FileSystem.h"

namespace tessaly {

namespace {

constexpr const char* kPackageFolderName = "~TessalyFiles";
constexpr const char* kImageFolderName = "PdfImages";
// Times the document folder is made and locked again when it vanished while the lock was awaited:
// each time, a conversion ahead gave up and removed the folder it had made.
constexpr int kLockAttempts = 8;

// flock's answers on a file system that has no locks.
// EBADF: NFS emulates an exclusive flock with a byte-range lock, which needs a descriptor open
// for writing, and a folder's never is.
bool locksUnsupported(int errorNumber) {
    return errorNumber == ENOLCK || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS || errorNumber == EBADF;
}

}  // namespace

JobWorkspace::~JobWorkspace() { abandon(); }

bool JobWorkspace::fail(WorkspaceFailure failure, const std::string& path, int errorNumber) {
    failure_ = failure;
    failedPath_ = platform::withoutTrailingSlashes(path);
    errorNumber_ = errorNumber;
    abandon();
    return false;
}

bool JobWorkspace::open(const JobFolders& folders) {
    abandon();
    folders_ = folders;
    failure_ = WorkspaceFailure::None;
    failedPath_.clear();
    errorNumber_ = 0;
    const std::string& documentFolder = folders.basePath;

    // The output root (or the PDF's folder) is the user's: a link among its components is theirs to
    // make. The document folder below it is the program's.
    const std::string root = platform::parentFolder(documentFolder);
    if (!root.empty() && !platform::makeDirectories(root)) return fail(WorkspaceFailure::Unusable, root, errno);
    // A conversion ahead of this one that made the folder and then gave up removes it again before
    // it lets go of the lock: the folder is then made and locked anew.
    bool lockless = false;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (::mkdir(documentFolder.c_str(), 0777) == 0) {
            madeDocumentFolder_ = true;
        } else if (errno != EEXIST) {
            return fail(WorkspaceFailure::Unusable, documentFolder, errno);
        }
        // On a file system without locks (some network and FUSE mounts) the work goes on unlocked:
        // the folder was still opened without following a link, and each conversion's private
        // folder keeps its parts apart; it only does not wait for another conversion.
        lockless = !lock_.lock(documentFolder) && lock_.failure() == platform::FolderLockFailure::System &&
                   locksUnsupported(lock_.errorNumber());
        if (lock_.isLocked() || lock_.failure() != platform::FolderLockFailure::Moved) break;
    }
    if (!lock_.isLocked() && !lockless) {
        const WorkspaceFailure failure = lock_.failure() == platform::FolderLockFailure::Link
                                             ? WorkspaceFailure::LinkedFolder
                                             : WorkspaceFailure::Unusable;
        const int error = lock_.failure() == platform::FolderLockFailure::NotFolder ? ENOTDIR : lock_.errorNumber();
        return fail(failure, documentFolder, error);
    }
    for (const char* working : {kPackageFolderName, kImageFolderName}) {
        const std::string visible = documentFolder + "/" + working;
        if (platform::isSymbolicLink(visible)) return fail(WorkspaceFailure::LinkedFolder, visible, 0);
    }
    // Only under the lock is a private folder known to be no other conversion's.
    if (lock_.isLocked()) removeStalePrivateFolders();

    privateFolder_ = platform::makePrivateFolder(documentFolder, kPrivatePrefix);
    if (privateFolder_.empty()) return fail(WorkspaceFailure::Unusable, documentFolder, errno);
    packageFolder_ = privateFolder_ + kPackageFolderName + "/";
    imageFolder_ = privateFolder_ + kImageFolderName + "/";
    for (const std::string* folder : {&packageFolder_, &imageFolder_}) {
        if (::mkdir(platform::withoutTrailingSlashes(*folder).c_str(), 0777) != 0)
            return fail(WorkspaceFailure::Unusable, *folder, errno);
    }
    return true;
}

void JobWorkspace::removeStalePrivateFolders() {
    // Under the lock no other conversion works here: a private folder present now was left by one
    // that ended without finishing (killed, or the machine stopped).
    const std::string_view prefix = kPrivatePrefix;
    for (const std::string& entry : platform::folderEntries(folders_.basePath)) {
        if (entry.compare(0, prefix.size(), prefix) == 0)
            platform::removeFolderRecursive(folders_.basePath + "/" + entry);
    }
}

std::string JobWorkspace::deliver(const std::string& name, const std::string& time, std::string& failure) {
    failure.clear();
    if (privateFolder_.empty()) {
        failure = "no working folder to deliver from";
        return {};
    }
    const std::string archive = archivePath();
    std::string delivered;
    for (int suffix = 1; suffix <= kMaxPackageSuffix && delivered.empty(); ++suffix) {
        const std::string candidate = folders_.basePath + "/" + packageFileName(name, time, suffix);
        if (platform::renameNoReplace(archive, candidate)) {
            delivered = candidate;
        } else if (errno != EEXIST) {
            failure = "cannot move " + archive + " to " + candidate + ": " + std::strerror(errno);
            return {};
        }
    }
    if (delivered.empty()) {
        failure = "every package name of this second is taken in " + folders_.basePath;
        return {};
    }
    // The new name reaches the disk with the folder's own entries.
    if (lock_.isLocked()) ::fsync(lock_.fd());
    replaceWorkingFolder(packageFolder_, folders_.basePath + "/" + kPackageFolderName);
    replaceWorkingFolder(imageFolder_, folders_.basePath + "/" + kImageFolderName);
    abandon();
    return delivered;
}

void JobWorkspace::replaceWorkingFolder(const std::string& made, const std::string& visible) {
    // The visible folder is the program's: what an earlier run left goes, a link itself (never what
    // it points at). Anything else there (a file of the user's) stays, and the new folder with it
    // goes with the private folder.
    if (platform::isSymbolicLink(visible)) {
        platform::removeFile(visible);
    } else if (platform::isDirectory(visible)) {
        platform::removeFolderRecursive(visible);
    }
    const std::string from = platform::withoutTrailingSlashes(made);
    if (!platform::renameNoReplace(from, visible) && (errno == EINVAL || errno == ENOSYS || errno == EPERM)) {
        // No rename without replacing on this file system (its fallback, a hard link, cannot take a
        // folder). The place was cleared just above, under the lock where there is one.
        platform::renameFolder(from, visible);
    }
}

void JobWorkspace::abandon() {
    if (!privateFolder_.empty()) platform::removeFolderRecursive(privateFolder_);
    privateFolder_.clear();
    packageFolder_.clear();
    imageFolder_.clear();
    if (madeDocumentFolder_) platform::removeEmptyFolder(folders_.basePath);
    madeDocumentFolder_ = false;
    lock_.unlock();
}

}  // namespace tessaly
