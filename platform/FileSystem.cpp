/*
 * Wraps POSIX calls that examine, create, copy, list, rename and remove files and folders. Removal
 * and recursive listing work through open descriptors: Listing walks a folder's entries, and
 * fstatat, openat and unlinkat act on names relative to it, so the whole path is not resolved
 * again at each step. Removal circles through removeSubfolder, removeContents and removeEntry,
 * while collectPlainFiles calls itself for subfolders. Failure is reported through the return
 * value: false, -1 or an empty result.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "platform/InputFile.h"

namespace tessaly::platform {

namespace {

constexpr mode_t kFolderMode = 0777;  // narrowed by the user's umask, as any program's folders are
constexpr size_t kCopyBlockBytes = 64 * 1024;

// Folders are opened without following a symbolic link in their last component.
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Closes its descriptor at the end of the scope. A negative fd means there is nothing to close,
// which also lets copyFile take the descriptor back.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// An open folder listing; it owns the folder's descriptor.
struct Listing {
    DIR* dir = nullptr;
    explicit Listing(int folderFd) : dir(folderFd >= 0 ? ::fdopendir(folderFd) : nullptr) {
        // fdopendir takes the descriptor over only when it succeeds; after a failure it must still
        // be closed here.
        if (!dir && folderFd >= 0) ::close(folderFd);
    }
    ~Listing() {
        if (dir) ::closedir(dir);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    // Call only while dir is set. The descriptor belongs to the stream, so a caller must not close
    // it.
    int fd() const { return ::dirfd(dir); }
    // The next entry's name other than "." and "..", or nullptr at the end.
    const char* next() {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            // The name lies in storage of the stream and holds only until the next call on this
            // listing. A nested folder has its own Listing, so recursion leaves the name intact.
            if (name != "." && name != "..") return entry->d_name;
        }
        return nullptr;
    }
};

}  // namespace

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may accept only part of the data: if it takes 40 of 100 bytes, the next pass
        // starts at byte 40 and asks for the other 60.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isPlainFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isSymbolicLink(const std::string& path) {
    struct stat st {};
    return ::lstat(withoutTrailingSlashes(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::int64_t fileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::time_t modificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return static_cast<std::time_t>(-1);
    return st.st_mtime;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    partial.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        partial += path[i];
        // Each component is created as soon as its last character is added. For "a//b/" that means
        // mkdir of "a" and then of "a//b"; positions holding a '/' are skipped, so doubled and
        // trailing slashes create nothing.
        const bool endOfComponent = (i + 1 == path.size()) || path[i + 1] == '/';
        if (!endOfComponent || path[i] == '/') continue;
        // EEXIST is also reported when a plain file has the name. A later mkdir below that file
        // then fails, or the isDirectory check at the end does.
        if (::mkdir(partial.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(path);
}

bool makeWorkingFolder(const std::string& path) {
    if (!makeDirectories(path)) return false;
    struct stat st {};
    // makeDirectories is content with a link to a folder, since isDirectory follows links; lstat
    // tells the two apart.
    return ::lstat(withoutTrailingSlashes(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool copyFile(const std::string& from, const std::string& to) {
    InputFile in;
    if (!in.open(from)) return false;
    // Opened after the source, because O_TRUNC empties an existing target at once: a source that
    // cannot be opened leaves the target as it was.
    FdCloser out{::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666)};
    if (out.fd < 0) return false;
    auto buffer = std::make_unique<char[]>(kCopyBlockBytes);
    for (;;) {
        const long n = in.read(buffer.get(), kCopyBlockBytes);
        if (n < 0) return false;
        if (!writeAll(out.fd, buffer.get(), static_cast<size_t>(n))) return false;
        // A short block is taken as the end, so the loop relies on read filling the buffer until
        // then. A source of exactly 64 KiB needs a second read, of 0 bytes, to finish.
        if (static_cast<size_t>(n) < kCopyBlockBytes) break;
    }
    const int fd = out.fd;
    // Closed by hand because close can still report a failed write. The descriptor is taken from
    // the guard first, or the destructor would close the same number again.
    out.fd = -1;
    return ::close(fd) == 0;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool replaceFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

namespace {

// Decides what removeEntry does with a subfolder: enter it (Tree) or fail (FilesOnly). The folder
// named by the caller is itself removed in both cases.
enum class Depth { Tree, FilesOnly };

// Declared ahead because removeSubfolder, removeContents and removeEntry call one another in a
// circle.
bool removeContents(Listing& folder, Depth depth);

// Empties and removes the subfolder `name` of the folder open as `parentFd`. It is entered through a
// descriptor opened with O_NOFOLLOW: should a link have taken its place since it was examined, the
// open fails and the link itself is removed.
bool removeSubfolder(int parentFd, const char* name, Depth depth) {
    const int folderFd = ::openat(parentFd, name, kFolderOpenFlags);
    if (folderFd < 0) {
        // With O_DIRECTORY a link can be reported as ENOTDIR instead of ELOOP, so both are
        // accepted. Flag 0 makes unlinkat refuse a folder.
        if (errno == ELOOP || errno == ENOTDIR) return ::unlinkat(parentFd, name, 0) == 0;
        return false;
    }
    Listing folder(folderFd);
    if (!folder.dir || !removeContents(folder, depth)) return false;
    // Works as rmdir does, so it fails if something was added to the folder after its listing
    // ended.
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

// Removes the entry `name` of the folder open as `parentFd`, examined without following a link.
bool removeEntry(int parentFd, const char* name, Depth depth) {
    struct stat st {};
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name, 0) == 0;
    // Entries listed before this subfolder have already been removed by now.
    if (depth == Depth::FilesOnly) return false;
    return removeSubfolder(parentFd, name, depth);
}

// Removes everything in the open folder; false at the first entry that cannot be removed.
bool removeContents(Listing& folder, Depth depth) {
    while (const char* name = folder.next())
        if (!removeEntry(folder.fd(), name, depth)) return false;
    return true;
}

// Removes the folder at `path` (only the link, when `path` is a symbolic link), working relative to
// its parent folder.
bool removeFolderAt(const std::string& path, Depth depth) {
    const std::string folder = withoutTrailingSlashes(path);
    if (folder.empty() || folder == "/") return false;
    // "a/b/" gives parent "a/" and name "b". A bare "b" has no folder part, so its parent is the
    // current directory.
    const std::string parent = folder.find('/') == std::string::npos ? std::string(".") : parentFolder(folder);
    const std::string name = fileNameOf(folder);
    // The closing rmdir would refuse these names, but only after the folder's contents were gone.
    if (name == "." || name == "..") return false;
    // Links in the parent path are followed; only the last component is guarded against them.
    FdCloser parentFd{::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (parentFd.fd < 0) return false;
    struct stat st {};
    if (::fstatat(parentFd.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) return ::unlinkat(parentFd.fd, name.c_str(), 0) == 0;
    if (!S_ISDIR(st.st_mode)) return false;  // a file is not a folder to remove
    return removeSubfolder(parentFd.fd, name.c_str(), depth);
}

// `prefix` is empty or ends in '/': under "a/", the file "b" is stored as "a/b" and the subfolder
// "c" is walked with "a/c/". Entries that cannot be examined or opened are passed over, so the
// list may be incomplete without any sign of it.
void collectPlainFiles(Listing& folder, const std::string& prefix, const struct stat* skip,
                       std::vector<std::string>& files) {
    while (const char* name = folder.next()) {
        struct stat st {};
        if (::fstatat(folder.fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            Listing child(::openat(folder.fd(), name, kFolderOpenFlags));
            if (child.dir) collectPlainFiles(child, prefix + name + "/", skip, files);
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        // Inode numbers are unique only within one device, so both must match.
        if (skip && st.st_dev == skip->st_dev && st.st_ino == skip->st_ino) continue;
        files.push_back(prefix + name);
    }
}

}  // namespace

bool removeFolderRecursive(const std::string& path) { return removeFolderAt(path, Depth::Tree); }

bool removeFolderOfFiles(const std::string& path) { return removeFolderAt(path, Depth::FilesOnly); }

std::vector<std::string> listPlainFiles(const std::string& folder, const std::string& except) {
    std::vector<std::string> files;
    struct stat skip {};
    // stat follows links, so `except` may reach the file through one. If it cannot be examined,
    // nothing is left out.
    const bool haveSkip = !except.empty() && ::stat(except.c_str(), &skip) == 0;
    Listing root(::open(withoutTrailingSlashes(folder).c_str(), kFolderOpenFlags));
    if (root.dir) collectPlainFiles(root, std::string(), haveSkip ? &skip : nullptr, files);
    return files;
}

std::string makePrivateFolder(const std::string& parent, const std::string& prefix) {
    std::string pattern = withoutTrailingSlashes(parent) + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so afterwards `pattern` holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern + "/";
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    Listing listing(::open(withoutTrailingSlashes(folder).c_str(), kFolderOpenFlags));
    if (!listing.dir) return names;
    while (const char* name = listing.next()) names.emplace_back(name);
    return names;
}

bool removeEmptyFolder(const std::string& path) { return ::rmdir(withoutTrailingSlashes(path).c_str()) == 0; }

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors lead to the fallback, as signs that the flag or the call is not
    // supported. Others, such as EEXIST for a taken target, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: link fails on an existing target, which is what we want.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool renameFolder(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool readFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    // `contents` keeps its old value when the file cannot be opened.
    if (!in) return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Closing flushes the buffered bytes and records a failure in the stream, so the result is
    // tested only afterwards.
    out.close();
    return static_cast<bool>(out);
}

// "a//" becomes "a" and "///" becomes "/"; an empty path stays empty.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Joined with fileNameOf, this gives the path back: "a/b" splits into "a/" and "b". For "a/b/" the
// name part is empty, so strip trailing slashes first when the last component is wanted.
std::string parentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tessaly::platform
