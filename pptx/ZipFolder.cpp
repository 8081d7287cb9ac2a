#include "pptx/ZipFolder.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/InputFile.h"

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

// The entry's date: the file's last modification time in local time (zero when it did not open).
zip_fileinfo entryInfo(const platform::InputFile& file) {
    zip_fileinfo info{};
    if (!file.isOpen()) {
        return info;
    }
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

// Copies one file into a new entry. The file is opened below the folder without following any
// symbolic link, so a link put in a part's place cannot pull an outside file into the package.
// Problems are reported on standard output and leave the archive usable: an entry that was opened
// is always closed again.
void addFile(zipFile archive, const std::string& folder, const std::string& relativePath, char* buffer) {
    const std::string path = joinPath(folder, relativePath);
    platform::InputFile source;
    source.openBelow(folder, relativePath);
    const zip_fileinfo info = entryInfo(source);
    const std::uint64_t size = source.isOpen() ? static_cast<std::uint64_t>(source.size()) : 0;
    const std::string name = entryName(relativePath);
    const int zip64 = size >= kZip64Threshold ? 1 : 0;
    if (zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK) {
        std::printf("error in opening %s in zipfile\n", path.c_str());
        return;
    }
    if (!source.isOpen()) {
        std::printf("error in opening %s for reading\n", path.c_str());
    } else {
        for (;;) {
            const long read = source.read(buffer, kZipCopyBlockSize);
            if (read < 0) {
                std::printf("error in reading %s\n", path.c_str());
                break;
            }
            if (read > 0 && zipWriteInFileInZip(archive, buffer, static_cast<unsigned>(read)) < 0) {
                std::printf("error in writing %s in the zipfile\n", path.c_str());
                break;
            }
            if (read < kZipCopyBlockSize) {
                break;
            }
        }
    }
    if (zipCloseFileInZip(archive) != ZIP_OK) {
        std::printf("error in closing %s in the zipfile\n", path.c_str());
    }
}

}  // namespace

bool zipFolder(const KSString& zipPath, const KSString& folderPath) {
    const std::string archivePath(zipPath.view());
    const std::string folder(folderPath.view());

    platform::removeFile(archivePath);  // a link there goes itself; a folder stays and the create fails
    zipFile archive = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) {
        return false;
    }
    // All files are collected before the first is added; the archive, when written inside the
    // folder, is left out of its own contents.
    const std::vector<std::string> files = platform::listPlainFiles(folder, archivePath);

    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kZipCopyBlockSize]);
    if (!buffer) {
        std::printf("Error allocating memory\n");
    } else {
        for (const std::string& relativePath : files) {
            addFile(archive, folder, relativePath, buffer.get());
        }
    }
    return zipClose(archive, nullptr) == ZIP_OK;
}

}  // namespace tessaly::pptx
