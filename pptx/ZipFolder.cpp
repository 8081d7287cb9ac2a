#include "pptx/ZipFolder.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "pptx/WriteFailure.h"
#include "pptx/ZipArchiveFile.h"

namespace tessaly::pptx {
namespace {

// Entries of this size or more need the zip64 extensions (the 32-bit size fields are full).
constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFull;

std::string joinPath(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// The entry name: the path relative to the folder, '/' separators, no leading '/'.
std::string entryName(const std::string& relativePath) {
    std::string name = relativePath;
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::size_t first = name.find_first_not_of('/');
    return first == std::string::npos ? std::string() : name.substr(first);
}

// The entry's date: the opened file's last modification time in local time.
zip_fileinfo entryInfo(const platform::InputFile& file) {
    zip_fileinfo info{};
    const std::time_t modified = file.modificationTime();
    std::tm local{};
    if (localtime_r(&modified, &local) != nullptr) {
        info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    }
    return info;
}

// A failure on the archive's side: the system's reason when the file functions saw one, else the
// library's status. `adding` names the file being added, if any.
std::string archiveFailure(const ZipArchiveFile& file, int status, const std::string& adding) {
    std::string failure =
        file.error() != 0 ? writeFailure(file.path(), file.error())
                          : writeFailure(file.path(), "the zip library failed (status " + std::to_string(status) + ")");
    if (!adding.empty()) {
        failure += " (adding " + adding + ")";
    }
    return failure;
}

// A step of the archive that went through: the library says so and the file saw no failure.
bool succeeded(const ZipArchiveFile& file, int status) { return status == ZIP_OK && file.error() == 0; }

// Copies one file into a new entry. The file is opened below the folder without following any
// symbolic link, so a link put in a part's place cannot pull an outside file into the package.
// False, with `failure` set, when the file cannot be opened or read or the entry cannot be
// written; an entry that was started is closed again.
bool addFile(zipFile archive, ZipArchiveFile& file, const std::string& folder, const std::string& relativePath,
             char* buffer, std::string& failure) {
    const std::string path = joinPath(folder, relativePath);
    platform::InputFile source;
    if (!source.openBelow(folder, relativePath)) {
        failure = readFailure(path, source);
        return false;
    }
    const zip_fileinfo info = entryInfo(source);
    const std::string name = entryName(relativePath);
    const int zip64 = static_cast<std::uint64_t>(source.size()) >= kZip64Threshold ? 1 : 0;
    int status = zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, zip64);
    if (!succeeded(file, status)) {
        failure = archiveFailure(file, status, path);
        return false;
    }
    bool copied = true;
    for (;;) {
        const long read = source.read(buffer, kZipCopyBlockSize);
        if (read < 0) {
            failure = readFailure(path, source);
            copied = false;
            break;
        }
        if (read > 0) {
            status = zipWriteInFileInZip(archive, buffer, static_cast<unsigned>(read));
            if (!succeeded(file, status)) {
                failure = archiveFailure(file, status, path);
                copied = false;
                break;
            }
        }
        if (read < kZipCopyBlockSize) {
            break;
        }
    }
    status = zipCloseFileInZip(archive);
    if (!copied) {
        return false;
    }
    if (!succeeded(file, status)) {
        failure = archiveFailure(file, status, path);
        return false;
    }
    file.countEntry();
    return true;
}

}  // namespace

bool zipFolder(const KSString& zipPath, const KSString& folderPath, std::string& failure) {
    const std::string archivePath(zipPath.view());
    const std::string folder(folderPath.view());

    platform::removeFile(archivePath);  // a link there goes itself; a folder stays and the create fails
    ZipArchiveFile file(archivePath);
    zlib_filefunc64_def functions = file.functions();
    zipFile archive = zipOpen2_64(archivePath.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (archive == nullptr) {
        failure = writeFailure(archivePath, file.error() != 0 ? file.error() : ENOMEM);
        if (file.created()) {
            platform::removeFile(archivePath);
        }
        return false;
    }
    // All files are collected before the first is added; the archive, when written inside the
    // folder, is left out of its own contents.
    const std::vector<std::string> files = platform::listPlainFiles(folder, archivePath);

    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kZipCopyBlockSize]);
    bool added = buffer != nullptr;
    if (!added) {
        failure = writeFailure(archivePath, ENOMEM);
    }
    for (std::size_t i = 0; added && i < files.size(); ++i) {
        added = addFile(archive, file, folder, files[i], buffer.get(), failure);
    }
    if (!added) {
        file.abandon();
        zipClose(archive, nullptr);  // frees the library's state; the archive goes anyway
        platform::removeFile(archivePath);
        return false;
    }
    // Closing writes the central directory and the end records, then syncs the file.
    const int status = zipClose(archive, nullptr);
    if (!succeeded(file, status)) {
        failure = archiveFailure(file, status, std::string());
        platform::removeFile(archivePath);
        return false;
    }
    return true;
}

}  // namespace tessaly::pptx
