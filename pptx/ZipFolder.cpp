#include "pptx/ZipFolder.h"

#include <dirent.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace tessaly::pptx {
namespace {

// Entries of this size or more need the zip64 extensions (the 32-bit size fields are full).
constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFull;

// Identity of a file on disk, to leave the archive out of its own contents when it is written
// inside the folder being zipped.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
};

std::string joinPath(const std::string& folder, const char* name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// Appends every plain file below `folder` to `files`, depth first, in listing order.
// Symbolic links to files are taken; links to folders are not followed (no cycles).
void collectFiles(const std::string& folder, const FileIdentity& skip, std::vector<std::string>& files) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = joinPath(folder, entry->d_name);
        struct stat linkInfo {};
        if (lstat(path.c_str(), &linkInfo) != 0) {
            continue;
        }
        if (S_ISDIR(linkInfo.st_mode)) {
            collectFiles(path, skip, files);
            continue;
        }
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        if (skip.known && info.st_dev == skip.device && info.st_ino == skip.inode) {
            continue;
        }
        files.push_back(path);
    }
    closedir(dir);
}

// The entry name: the path relative to the folder, '/' separators, no leading '/'.
std::string entryName(const std::string& fullPath, const std::string& folder) {
    std::string name = fullPath.substr(folder.size());
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::size_t first = name.find_first_not_of('/');
    return first == std::string::npos ? std::string() : name.substr(first);
}

// The entry's date: the file's last modification time in local time.
zip_fileinfo entryInfo(const std::string& path, std::uint64_t* size) {
    zip_fileinfo info {};
    *size = 0;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return info;
    }
    *size = static_cast<std::uint64_t>(st.st_size);
    std::tm local {};
    if (localtime_r(&st.st_mtime, &local) != nullptr) {
        info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    }
    return info;
}

// Copies one file into a new entry. Problems are reported on standard output and leave the
// archive usable: an entry that was opened is always closed again.
void addFile(zipFile archive, const std::string& path, const std::string& folder, char* buffer) {
    std::uint64_t size = 0;
    const zip_fileinfo info = entryInfo(path, &size);
    const std::string name = entryName(path, folder);
    const int zip64 = size >= kZip64Threshold ? 1 : 0;
    if (zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK) {
        std::printf("error in opening %s in zipfile\n", path.c_str());
        return;
    }
    std::FILE* source = std::fopen(path.c_str(), "rb");
    if (source == nullptr) {
        std::printf("error in opening %s for reading\n", path.c_str());
    } else {
        for (;;) {
            const std::size_t read = std::fread(buffer, 1, kZipCopyBlockSize, source);
            if (read < static_cast<std::size_t>(kZipCopyBlockSize) && std::ferror(source)) {
                std::printf("error in reading %s\n", path.c_str());
                break;
            }
            if (read > 0 && zipWriteInFileInZip(archive, buffer, static_cast<unsigned>(read)) < 0) {
                std::printf("error in writing %s in the zipfile\n", path.c_str());
                break;
            }
            if (read < static_cast<std::size_t>(kZipCopyBlockSize)) {
                break;
            }
        }
        std::fclose(source);
    }
    if (zipCloseFileInZip(archive) != ZIP_OK) {
        std::printf("error in closing %s in the zipfile\n", path.c_str());
    }
}

}  // namespace

bool zipFolder(const KSString& zipPath, const KSString& folderPath) {
    const std::string archivePath(zipPath.view());
    const std::string folder(folderPath.view());

    struct stat existing {};
    if (stat(archivePath.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode)) {
        unlink(archivePath.c_str());
    }
    zipFile archive = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) {
        return false;
    }

    FileIdentity self;
    struct stat created {};
    if (stat(archivePath.c_str(), &created) == 0) {
        self = {created.st_dev, created.st_ino, true};
    }
    std::vector<std::string> files;
    collectFiles(folder, self, files);

    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kZipCopyBlockSize]);
    if (!buffer) {
        std::printf("Error allocating memory\n");
    } else {
        for (const std::string& path : files) {
            addFile(archive, path, folder, buffer.get());
        }
    }
    return zipClose(archive, nullptr) == ZIP_OK;
}

}  // namespace tessaly::pptx
