#pragma once
// The program's log file, Tessaly.log in the user's application-data folder. It lives for one
// calendar day: preparing the log at start-up deletes a file created on another day. Every line is
// "YYYY-MM-DD HH:MM:SS LEVEL message", written whole under one lock, so any thread may log. Passwords
// are never logged.

#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

enum class LogCategory : unsigned {
    Error = 1,       // something failed
    Info = 2,        // start-up, exit, files named on the command line
    Conversion = 4,  // conversions started and finished
};

class AppLog {
public:
    // Every category on.
    static constexpr unsigned kAllCategories = 255;
    // The file stops growing at this many kilobytes (4 MiB); later lines of that day are dropped.
    static constexpr long long kSizeLimitKilobytes = 4096;

    static AppLog& shared();

    // Builds the path (folder + "Tessaly.log"), creates the folder, deletes the file when its creation
    // date (local time, "%Y%m%d") differs from `now`'s, and opens the log for writing.
    void prepare(const std::string& folder, std::time_t now);
    // Closes the log at exit; lines written afterwards are dropped.
    void release();

    void write(LogCategory category, std::string_view message);
    // The same with the time stamp given (tests).
    void writeAt(LogCategory category, std::string_view message, std::time_t when);

    std::string path() const;
    bool isOpen() const;

private:
    mutable std::mutex mutex_;
    std::string path_;
    unsigned level_ = 0;
    long long sizeLimitBytes_ = 0;
    bool open_ = false;
};

// The creation time of a file (its birth time where the file system records one, else its last
// modification time), or -1 when the file cannot be examined.
std::time_t fileCreationTime(const std::string& path);

// Shorthands for the shared log.
void logInfo(std::string_view message);
void logError(std::string_view message);
void logConversion(std::string_view message);
