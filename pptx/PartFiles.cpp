/*
 * Builds part paths, makes folders, and writes XML or raw bytes to new files through a
 * reference-counted KSXMLFileWriter. Write errors stay in the writer until it is closed, so the
 * result is read there and not after single writes. XMLPartFile holds its writer for its own
 * lifetime, while the raw-byte functions open one and hand it to closePartWriter, which also
 * releases it.
 */
#include "pptx/PartFiles.h"

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "pptx/WriteFailure.h"

namespace tessaly::pptx {
namespace {

// Blocks in which a file is copied into a part, in bytes.
constexpr std::size_t kCopyBlockSize = 64 * 1024;

// A writer on a new file at `path`: the file is created, or the failure is the writer's.
KSXMLFileWriter* openPartWriter(const KSString& path) {
    KSXMLFileWriter* writer = new KSXMLFileWriter();
    KSString* ownPath = new KSString(path);
    // openFile() needs the path, so setPath() comes first; the local reference is given up only
    // after that.
    writer->setPath(ownPath);
    ownPath->release();
    writer->openFile();
    return writer;
}

// Closes and deletes the writer; its failure, if any, goes to `failure`.
bool closePartWriter(KSXMLFileWriter* writer, std::string& failure) {
    const bool written = writer->close();
    if (!written) {
        failure = writer->failure();
    }
    writer->release();
    return written;
}

}  // namespace

KSString folderPath(const KSString& folder) {
    KSString path(folder);
    // The empty test must come first, or length() - 1 would index before the string; an empty
    // folder becomes "/".
    if (path.isEmpty() || path.c_str()[path.length() - 1] != '/') {
        path.append("/");
    }
    return path;
}

KSString partPath(const KSString& packageFolder, const char* relativePath) {
    return folderPath(packageFolder) + relativePath;
}

bool makeFolder(const KSString& folder, std::string& failure) {
    // Clears a value left by an earlier call, which could otherwise be reported as the reason for
    // this failure.
    errno = 0;
    if (platform::makeDirectories(std::string(folder.view()))) {
        return true;
    }
    // "Exists" means that something other than a folder is in the way.
    failure = writeFailure(folder.view(), errno == EEXIST ? ENOTDIR : errno);
    return false;
}

XMLPartFile::XMLPartFile(const KSString& path) : writer_(openPartWriter(path)) { writer_->writeStartDocument(); }

XMLPartFile::~XMLPartFile() {
    // This also runs after finish(), so ending the document and closing must both bear being
    // repeated.
    writer_->writeEndDocument();
    writer_->close();
    writer_->release();
}

bool XMLPartFile::finish(std::string& failure) {
    writer_->writeEndDocument();
    if (writer_->close()) {
        return true;
    }
    failure = writer_->failure();
    return false;
}

void writeRelationship(KSXMLFileWriter& writer, const char* id, const char* type, const char* target, bool external) {
    writer.writeStartElement("Relationship");
    writer.writeAttribute("Id", id);
    writer.writeAttribute("Type", type);
    writer.writeAttribute("Target", target);
    if (external) writer.writeAttribute("TargetMode", "External");
    writer.writeEndElement();
}

bool writeFixedPart(const KSString& path, std::span<const unsigned char> bytes, std::string& failure) {
    KSXMLFileWriter* writer = openPartWriter(path);
    writer->writeRaw(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return closePartWriter(writer, failure);
}

bool copyIntoPart(const std::string& from, const KSString& to, std::string& failure) {
    platform::InputFile source;
    // Opened before the writer, so an unreadable source leaves the target untouched.
    if (!source.open(from)) {
        failure = readFailure(from, source);
        return false;
    }
    KSXMLFileWriter* writer = openPartWriter(to);
    const auto block = std::make_unique<char[]>(kCopyBlockSize);
    std::string readProblem;
    while (!writer->failed()) {
        const long read = source.read(block.get(), kCopyBlockSize);
        if (read < 0) {
            readProblem = readFailure(from, source);
            break;
        }
        writer->writeRaw(std::string_view(block.get(), static_cast<std::size_t>(read)));
        // A short block means the end: 150000 bytes arrive as 65536, 65536 and 18928, while
        // exactly 65536 bytes take a second, empty read.
        if (static_cast<std::size_t>(read) < kCopyBlockSize) {
            break;
        }
    }
    const bool written = closePartWriter(writer, failure);
    // The writer is closed even after a read error, to release it; the read error then replaces
    // any message from closing.
    if (!readProblem.empty()) {
        failure = readProblem;
        return false;
    }
    return written;
}

}  // namespace tessaly::pptx
