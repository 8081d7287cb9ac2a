#include "pptx/ZipArchiveFile.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace tessaly::pptx {
namespace {

// The end records of a zip archive (PKWARE's APPNOTE, sections 4.3.14 to 4.3.16), little-endian.
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;       // "PK\5\6"
constexpr std::uint32_t kZip64EndRecordSignature = 0x06064b50;  // "PK\6\6"
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;    // "PK\6\7"
// The classic end record without a comment (the archives here carry none), in bytes.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
// Offsets in the classic end record of its two entry counts, the directory's size and its offset.
constexpr std::size_t kEndRecordDiskEntries = 8;
constexpr std::size_t kEndRecordTotalEntries = 10;
constexpr std::size_t kEndRecordDirectorySize = 12;
constexpr std::size_t kEndRecordDirectoryOffset = 16;
// The Zip64 end record's length after its signature and this length field, in bytes.
constexpr std::uint64_t kZip64EndRecordRemainder = 44;
// "Version made by" and "needed to extract": 4.5, the Zip64 format extensions.
constexpr std::uint16_t kZip64Version = 45;
// The counts of the classic end record that defer to the Zip64 end record.
constexpr std::uint16_t kDeferredCount = 0xFFFF;
// Permissions of a new archive before the umask, as for any file the program creates.
constexpr mode_t kArchiveMode = 0666;

void putLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint64_t getLittleEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

}  // namespace

ZipArchiveFile::ZipArchiveFile(std::string path) : path_(std::move(path)) {}

ZipArchiveFile::~ZipArchiveFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

zlib_filefunc64_def ZipArchiveFile::functions() {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &ZipArchiveFile::open;
    functions.zread_file = &ZipArchiveFile::read;
    functions.zwrite_file = &ZipArchiveFile::write;
    functions.ztell64_file = &ZipArchiveFile::tell;
    functions.zseek64_file = &ZipArchiveFile::seek;
    functions.zclose_file = &ZipArchiveFile::close;
    functions.zerror_file = &ZipArchiveFile::testError;
    functions.opaque = this;
    return functions;
}

void ZipArchiveFile::fail(int errorNumber) {
    if (error_ == 0) {
        error_ = errorNumber != 0 ? errorNumber : EIO;
    }
}

voidpf ZipArchiveFile::open(voidpf opaque, const void* filename, int mode) {
    auto* self = static_cast<ZipArchiveFile*>(opaque);
    if ((mode & ZLIB_FILEFUNC_MODE_CREATE) == 0 || filename == nullptr || self->file_ != nullptr) {
        self->fail(EINVAL);
        return nullptr;
    }
    // Opened for reading too, so that the end records can be read back through the descriptor;
    // the stream itself only writes (an update stream would read ahead at every seek).
    const int fd = ::open(static_cast<const char*>(filename), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kArchiveMode);
    if (fd < 0) {
        self->fail(errno);
        return nullptr;
    }
    self->created_ = true;
    self->file_ = fdopen(fd, "wb");
    if (self->file_ == nullptr) {
        self->fail(errno);
        ::close(fd);
        return nullptr;
    }
    return self->file_;
}

uLong ZipArchiveFile::read(voidpf opaque, voidpf stream, void* buffer, uLong size) {
    auto* self = static_cast<ZipArchiveFile*>(opaque);
    const std::size_t done = std::fread(buffer, 1, size, static_cast<std::FILE*>(stream));
    if (done < size && std::ferror(static_cast<std::FILE*>(stream))) {
        self->fail(errno);
    }
    return static_cast<uLong>(done);
}

uLong ZipArchiveFile::write(voidpf opaque, voidpf stream, const void* buffer, uLong size) {
    auto* self = static_cast<ZipArchiveFile*>(opaque);
    const std::size_t done = std::fwrite(buffer, 1, size, static_cast<std::FILE*>(stream));
    if (done < size) {
        self->fail(errno);
    }
    return static_cast<uLong>(done);
}

ZPOS64_T ZipArchiveFile::tell(voidpf opaque, voidpf stream) {
    const off_t position = ftello(static_cast<std::FILE*>(stream));
    if (position < 0) {
        static_cast<ZipArchiveFile*>(opaque)->fail(errno);
    }
    return static_cast<ZPOS64_T>(position);
}

long ZipArchiveFile::seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin) {
    int whence = SEEK_SET;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_CUR: whence = SEEK_CUR; break;
        case ZLIB_FILEFUNC_SEEK_END: whence = SEEK_END; break;
        case ZLIB_FILEFUNC_SEEK_SET: whence = SEEK_SET; break;
        default: static_cast<ZipArchiveFile*>(opaque)->fail(EINVAL); return -1;
    }
    if (fseeko(static_cast<std::FILE*>(stream), static_cast<off_t>(offset), whence) != 0) {
        static_cast<ZipArchiveFile*>(opaque)->fail(errno);
        return -1;
    }
    return 0;
}

int ZipArchiveFile::close(voidpf opaque, voidpf /*stream*/) {
    auto* self = static_cast<ZipArchiveFile*>(opaque);
    self->closeStream();
    return self->error_ == 0 ? 0 : EOF;
}

int ZipArchiveFile::testError(voidpf opaque, voidpf /*stream*/) { return static_cast<ZipArchiveFile*>(opaque)->error_; }

void ZipArchiveFile::closeStream() {
    if (file_ == nullptr) {
        return;
    }
    if (!abandoned_ && error_ == 0) {
        completeEndRecords();
        // The archive is about to be handed on as the finished document: it must be on the disk.
        if (std::fflush(file_) != 0) {
            fail(errno);
        } else if (::fsync(fileno(file_)) != 0) {
            fail(errno);
        }
    }
    if (std::fclose(file_) != 0 && !abandoned_) {
        fail(errno);
    }
    file_ = nullptr;
}

void ZipArchiveFile::completeEndRecords() {
    if (entries_ < kMaxClassicZipEntries) {
        return;
    }
    // The classic end record was written last: read it, and what precedes it, from the file.
    if (std::fflush(file_) != 0 || fseeko(file_, 0, SEEK_END) != 0) {
        fail(errno);
        return;
    }
    const off_t end = ftello(file_);
    std::array<unsigned char, kZip64LocatorSize + kEndRecordSize> tail{};
    if (end < static_cast<off_t>(tail.size())) {
        fail(EIO);
        return;
    }
    const ssize_t got = ::pread(fileno(file_), tail.data(), tail.size(), end - static_cast<off_t>(tail.size()));
    if (got != static_cast<ssize_t>(tail.size())) {
        fail(got < 0 ? errno : EIO);
        return;
    }
    const unsigned char* endRecord = tail.data() + kZip64LocatorSize;
    if (getLittleEndian(endRecord, 4) != kEndRecordSignature) {
        fail(EIO);  // not the layout minizip writes: the archive cannot be completed
        return;
    }
    if (getLittleEndian(tail.data(), 4) == kZip64LocatorSignature) {
        return;  // minizip wrote the Zip64 records itself (an archive beyond 4 GiB)
    }
    const off_t recordOffset = end - static_cast<off_t>(kEndRecordSize);
    std::string records;
    putLittleEndian(records, kZip64EndRecordSignature, 4);
    putLittleEndian(records, kZip64EndRecordRemainder, 8);
    putLittleEndian(records, kZip64Version, 2);  // made by
    putLittleEndian(records, kZip64Version, 2);  // needed to extract
    putLittleEndian(records, 0, 4);              // this disk
    putLittleEndian(records, 0, 4);              // the disk where the central directory starts
    putLittleEndian(records, entries_, 8);       // entries on this disk
    putLittleEndian(records, entries_, 8);       // entries in all
    putLittleEndian(records, getLittleEndian(endRecord + kEndRecordDirectorySize, 4), 8);
    putLittleEndian(records, getLittleEndian(endRecord + kEndRecordDirectoryOffset, 4), 8);
    putLittleEndian(records, kZip64LocatorSignature, 4);
    putLittleEndian(records, 0, 4);  // the disk holding the Zip64 end record
    putLittleEndian(records, static_cast<std::uint64_t>(recordOffset), 8);
    putLittleEndian(records, 1, 4);  // disks in all
    // The classic end record follows unchanged, its counts deferring to the Zip64 record.
    std::string classic(reinterpret_cast<const char*>(endRecord), kEndRecordSize);
    std::string counts;
    putLittleEndian(counts, kDeferredCount, 2);
    classic.replace(kEndRecordDiskEntries, 2, counts);
    classic.replace(kEndRecordTotalEntries, 2, counts);
    records += classic;
    if (fseeko(file_, recordOffset, SEEK_SET) != 0 ||
        std::fwrite(records.data(), 1, records.size(), file_) != records.size()) {
        fail(errno);
    }
}

}  // namespace tessaly::pptx
