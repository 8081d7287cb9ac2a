/*
 * Gives tests a view of written archives and a way to run code in a process of its own. readZip
 * goes through minizip, while zipEndRecords decodes the raw bytes at the file's end. limitFileSize
 * and redirectStandardOutput change the whole process and do not undo it, so calling them in a
 * body given to runInChildProcess keeps the change out of the test process.
 */
#include "tests/pptx/PptxTestSupport.h"

#include <minizip/unzip.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/KSTrace.h"

namespace tessaly::pptx::testing {
namespace {

// The KS family's trace lines are not under test here; keep the test output readable.
const bool kTraceOff = [] {
    // Runs while this file's globals are initialised; the bool exists only to trigger the call.
    KSSetTraceEnabled(false);
    return true;
}();

}  // namespace

// An unopenable file and an empty one both give an empty string; only exists, which may be null,
// tells them apart.
std::string readFileBytes(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    if (exists != nullptr) {
        *exists = static_cast<bool>(in);
    }
    if (!in) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool readZip(const std::string& zipPath, std::vector<ZipEntry>& entries) {
    entries.clear();
    unzFile archive = unzOpen64(zipPath.c_str());
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        std::array<char, 1024> name{};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = false;
            break;
        }
        ZipEntry entry;
        entry.name = name.data();
        entry.compressionMethod = static_cast<int>(info.compression_method);
        entry.year = static_cast<int>(info.tmu_date.tm_year);
        // minizip counts months from 0, so January is 0 here, while the year is the full number.
        entry.month = static_cast<int>(info.tmu_date.tm_mon);
        entry.day = static_cast<int>(info.tmu_date.tm_mday);
        entry.hour = static_cast<int>(info.tmu_date.tm_hour);
        entry.minute = static_cast<int>(info.tmu_date.tm_min);
        entry.second = static_cast<int>(info.tmu_date.tm_sec);
        std::array<char, 8192> buffer{};
        int read = 0;
        while ((read = unzReadCurrentFile(archive, buffer.data(), buffer.size())) > 0) {
            entry.contents.append(buffer.data(), static_cast<std::size_t>(read));
        }
        // Closing reports a checksum mismatch once the entry is read to its end. A damaged entry
        // is still added to the list, but the result becomes false.
        if (read < 0 || unzCloseCurrentFile(archive) != UNZ_OK) {
            ok = false;
        }
        entries.push_back(std::move(entry));
    }
    unzClose(archive);
    return ok;
}

namespace {

// Sizes and signatures of the end records (APPNOTE 4.3.14 to 4.3.16).
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56;
constexpr std::uint64_t kEndRecordSignature = 0x06054b50;
constexpr std::uint64_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint64_t kZip64EndRecordSignature = 0x06064b50;

// Starts at the highest byte: 34 12 gives 0x12, then 0x1234. The caller must make sure that the
// bytes exist.
std::uint64_t littleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

// Expects the end record in the last 22 bytes, so an archive with a trailing comment is not found.
// For 1000 bytes the record starts at 978, its entry count is at 988 and a ZIP64 locator would
// start at 958.
ZipEndRecords zipEndRecords(const std::string& zipPath) {
    const std::string bytes = readFileBytes(zipPath);
    ZipEndRecords records;
    if (bytes.size() < kEndRecordSize) return records;
    const std::size_t classic = bytes.size() - kEndRecordSize;
    if (littleEndian(bytes, classic, 4) != kEndRecordSignature) return records;
    records.found = true;
    records.classicEntries = littleEndian(bytes, classic + 10, 2);
    // The size test comes first, as the unsigned subtraction would otherwise wrap round.
    if (classic < kZip64LocatorSize || littleEndian(bytes, classic - kZip64LocatorSize, 4) != kZip64LocatorSignature) {
        return records;
    }
    const std::uint64_t zip64 = littleEndian(bytes, classic - kZip64LocatorSize + 8, 8);
    if (zip64 + kZip64EndRecordSize > classic || littleEndian(bytes, zip64, 4) != kZip64EndRecordSignature) {
        return records;
    }
    records.zip64 = true;
    records.zip64Entries = littleEndian(bytes, zip64 + 32, 8);
    return records;
}

// Fields travel through a pipe, each ended by a zero byte, so empty ones survive but a field
// containing a zero byte is split. Test failures recorded in the child do not reach the parent;
// the body must return what it found.
std::vector<std::string> runInChildProcess(const std::function<std::vector<std::string>()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string message;
        for (const std::string& field : body()) {
            message += field;
            message += '\0';
        }
        const char* data = message.data();
        std::size_t left = message.size();
        while (left > 0) {
            const ssize_t written = write(channel[1], data, left);
            if (written <= 0) _exit(2);
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        // _exit skips the exit handlers and buffers copied from the parent, so output the body
        // leaves unflushed is lost.
        _exit(0);
    }
    // The parent must drop its write end, or read would never report the end of the data.
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return {};
    }
    std::string message;
    char buffer[4096];
    // Reading comes before waitpid because a child with more data than the pipe holds would block
    // in write.
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        message.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child process did not finish normally (status " << status << ")";
        return {};
    }
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; (end = message.find('\0', start)) != std::string::npos; start = end + 1) {
        fields.push_back(message.substr(start, end - start));
    }
    return fields;
}

bool limitFileSize(std::uint64_t bytes) {
    // By default this signal kills the process; ignored, it lets the write past the limit fail
    // with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit { static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes) };
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool redirectStandardOutput(const std::string& path) {
    // Text already buffered must go to the old output before the descriptor changes.
    std::fflush(stdout);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool redirected = dup2(fd, STDOUT_FILENO) >= 0;
    close(fd);
    return redirected;
}

std::string systemText(int errorNumber) { return std::strerror(errorNumber); }

}  // namespace tessaly::pptx::testing
