/*
 * Appends timestamped one-line entries to a daily log file through one instance shared by the
 * process. prepare sets the path, drops a file from another day and enables writing, so it has to
 * run before entries can be stored; after release, writes do nothing until the next prepare. The
 * file is opened and closed again for each entry, and one mutex guards both the state and the
 * output.
 */
#include "app/model/AppLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace {

const char* categoryName(LogCategory category) {
    switch (category) {
        case LogCategory::Error: return "ERROR";
        case LogCategory::Info: return "INFO ";
        case LogCategory::Conversion: return "CONV ";
    }
    return "     ";
}

}  // namespace

std::time_t fileCreationTime(const std::string& path) {
    struct statx info {};
    // Looks at a symbolic link itself, not its target. Where the file system reports no birth
    // time, the modification time stands in.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) == 0) {
        if (info.stx_mask & STATX_BTIME) return static_cast<std::time_t>(info.stx_btime.tv_sec);
        if (info.stx_mask & STATX_MTIME) return static_cast<std::time_t>(info.stx_mtime.tv_sec);
    }
    return tessaly::platform::modificationTime(path);
}

AppLog& AppLog::shared() {
    static AppLog log;
    return log;
}

void AppLog::prepare(const std::string& folder, std::time_t now) {
    std::lock_guard lock(mutex_);
    // Stays closed until the setup is complete, so an empty folder leaves the log off.
    open_ = false;
    if (folder.empty()) return;
    std::string base = folder;
    if (base.back() != '/') base += '/';
    tessaly::platform::makeDirectories(base);
    path_ = base + "Tessaly.log";
    if (tessaly::platform::fileExists(path_)) {
        const std::time_t created = fileCreationTime(path_);
        // Compares local calendar days, not elapsed time: a file created at 23:59 is removed by a
        // prepare at 00:01. A negative time counts as another day.
        if (created < 0 ||
            tessaly::platform::formatLocalTime("%Y%m%d", created) != tessaly::platform::formatLocalTime("%Y%m%d", now))
            tessaly::platform::removeFile(path_);
    }
    level_ = kAllCategories;
    sizeLimitBytes_ = kSizeLimitKilobytes * 1024;
    open_ = true;
}

void AppLog::release() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

void AppLog::write(LogCategory category, std::string_view message) { writeAt(category, message, std::time(nullptr)); }

void AppLog::writeAt(LogCategory category, std::string_view message, std::time_t when) {
    std::string line = tessaly::platform::formatLocalTime("%Y-%m-%d %H:%M:%S ", when);
    line += categoryName(category);
    line += ' ';
    for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;  // one line per entry
    line += '\n';

    // Held until the function returns, so entries from different threads do not mix.
    std::lock_guard lock(mutex_);
    if (!open_ || !(level_ & static_cast<unsigned>(category))) return;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    struct stat info {};
    // The check covers the whole line: with 10 bytes left, a 10-byte line is written and an
    // 11-byte one is dropped.
    if (::fstat(fd, &info) == 0 && info.st_size + static_cast<long long>(line.size()) <= sizeLimitBytes_) {
        const char* data = line.data();
        size_t left = line.size();
        while (left > 0) {
            // write may take fewer bytes than asked, so the loop continues from where it stopped.
            const ssize_t n = ::write(fd, data, left);
            if (n <= 0) break;
            data += n;
            left -= static_cast<size_t>(n);
        }
    }
    ::close(fd);
}

std::string AppLog::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool AppLog::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void logInfo(std::string_view message) { AppLog::shared().write(LogCategory::Info, message); }
void logError(std::string_view message) { AppLog::shared().write(LogCategory::Error, message); }
void logConversion(std::string_view message) { AppLog::shared().write(LogCategory::Conversion, message); }
