#pragma once
// The file under a zip archive that minizip writes: minizip's file functions over one stdio stream,
// which keep the first failure of the system, complete the Zip64 end records the library leaves
// out, and sync the archive to the disk when it is closed.

#include <minizip/ioapi.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tessaly::pptx {

// Entries the 16-bit counts of a classic end-of-central-directory record can hold. From this
// count on, minizip writes 0xFFFF there ("see the Zip64 end record") but, as long as the archive
// is below 4 GiB, writes no Zip64 end record; the archive is then unreadable for most readers
// until ZipArchiveFile adds the record.
inline constexpr std::uint64_t kMaxClassicZipEntries = 0xFFFF;

class ZipArchiveFile {
public:
    explicit ZipArchiveFile(std::string path);
    ~ZipArchiveFile();
    ZipArchiveFile(const ZipArchiveFile&) = delete;
    ZipArchiveFile& operator=(const ZipArchiveFile&) = delete;

    // The functions to hand to zipOpen2_64; they work on this object, which must outlive the
    // archive. Only creation is supported (APPEND_STATUS_CREATE).
    zlib_filefunc64_def functions();

    // One more entry was completed; the count goes into the Zip64 end record.
    void countEntry() { ++entries_; }

    // From now on the archive is going to be removed: closing it neither completes nor syncs it.
    void abandon() { abandoned_ = true; }

    const std::string& path() const { return path_; }
    // Whether the file was created (and so must be removed when the archive is given up).
    bool created() const { return created_; }
    // The system's error number of the first failed operation, or 0.
    int error() const { return error_; }

private:
    static voidpf open(voidpf opaque, const void* filename, int mode);
    static uLong read(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong write(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T tell(voidpf opaque, voidpf stream);
    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int close(voidpf opaque, voidpf stream);
    static int testError(voidpf opaque, voidpf stream);

    void fail(int errorNumber);
    // Inserts the Zip64 end record and its locator before the classic end record when minizip
    // counted more entries than that record holds and wrote neither.
    void completeEndRecords();
    // Flushes, syncs (unless abandoned or failed) and closes the stream.
    void closeStream();

    std::string path_;
    std::FILE* file_ = nullptr;
    bool created_ = false;
    bool abandoned_ = false;
    int error_ = 0;
    std::uint64_t entries_ = 0;
};

}  // namespace tessaly::pptx
