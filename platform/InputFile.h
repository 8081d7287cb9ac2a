#pragma once
// A plain (regular) file opened for reading. Opening never waits: the type is looked up before the
// file is opened, the open itself does not wait for a writer (a pipe put in the file's place in the
// meantime is caught by a second look at the opened file), and anything that is not a plain file is
// refused with its own reason. A pipe, a device or a socket would make a reader wait forever or read
// without end; a folder has no contents to read.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace tessaly::platform {

enum class InputFailure {
    None,
    Folder,        // the path names a folder
    NotPlainFile,  // a pipe, a device, a socket (or, below a folder, a symbolic link)
    System,        // the file cannot be examined, opened or read: errorNumber() says why
};

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens the file at `path`; a symbolic link to a plain file is followed. False when it is not a
    // plain file or cannot be opened; failure() says which.
    bool open(const std::string& path);
    // Opens `folder` + "/" + `relativePath` ('/' separators) without following a symbolic link at any
    // step below and including `folder`'s last component: for files the program wrote itself, where a
    // link can only have been put there by someone else.
    bool openBelow(const std::string& folder, const std::string& relativePath);

    bool isOpen() const { return fd_ >= 0; }
    InputFailure failure() const { return failure_; }
    // The system's error number of the last failure (EISDIR for a folder, 0 for another kind of file).
    int errorNumber() const { return errorNumber_; }
    // The last failure in words for a message: "not a regular file" for a pipe, a device or a socket,
    // else the system's text for errorNumber() ("Is a directory", "No such file or directory"...).
    std::string failureReason() const;
    // Size in bytes and last modification time of the opened file.
    std::int64_t size() const { return size_; }
    std::time_t modificationTime() const { return modified_; }

    // Fills `buffer` as far as the file allows: returns the number of bytes read, less than `size`
    // only at the end of the file, or -1 on a read error (failure() is then System).
    long read(char* buffer, std::size_t size);

    void close();

private:
    bool fail(InputFailure failure, int errorNumber);
    // Takes the descriptor of a file opened without waiting; keeps it when it is a plain file.
    bool adopt(int fd);

    int fd_ = -1;
    InputFailure failure_ = InputFailure::None;
    int errorNumber_ = 0;
    std::int64_t size_ = 0;
    std::time_t modified_ = 0;
};

// Reads a whole plain file (see InputFile::open). False, with `contents` empty, for anything else or
// when it cannot be read; `failure`, when given, receives the reason.
bool readPlainFile(const std::string& path, std::string& contents, InputFailure* failure = nullptr);

}  // namespace tessaly::platform
