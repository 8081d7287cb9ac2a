#pragma once
// Shared steps of writing the part files of a package folder. Every step reports its first
// failure as "PATH: reason" (pptx/WriteFailure.h) and returns false; the part is then missing or
// incomplete and the package must not be used.

#include <span>
#include <string>

#include "foundation/KSString.h"
#include "pptx/KSXMLFileWriter.h"
#include "pptx/Namespaces.h"

namespace tessaly::pptx {

// `folder` with a trailing '/' (added when missing).
KSString folderPath(const KSString& folder);

// The path of a part: the package folder (with its '/') followed by the relative path.
KSString partPath(const KSString& packageFolder, const char* relativePath);

// Creates a folder with all missing parents. False, with `failure` set, when it cannot be made.
bool makeFolder(const KSString& folder, std::string& failure);

// One XML part written through one KSXMLFileWriter in the fixed sequence: the constructor creates
// the writer, sets the path, opens the file ("wb") and writes the declaration; finish() closes the
// open elements and the file and says whether the whole part reached it. The destructor closes a
// part that was not finished (without a report) and deletes the writer. When the file cannot be
// created every write is skipped and finish() reports it.
class XMLPartFile {
public:
    explicit XMLPartFile(const KSString& path);
    ~XMLPartFile();
    XMLPartFile(const XMLPartFile&) = delete;
    XMLPartFile& operator=(const XMLPartFile&) = delete;

    KSXMLFileWriter& writer() { return *writer_; }

    // Ends the document and closes the file. False, with `failure` = "PATH: reason", when any
    // write, the creation or the close of the file failed.
    bool finish(std::string& failure);

private:
    KSXMLFileWriter* writer_;
};

// Writes one Relationship element (Id, Type, Target, in that order).
// `external`: the target lies outside the package (a web address), TargetMode="External".
void writeRelationship(KSXMLFileWriter& writer, const char* id, const char* type, const char* target,
                       bool external = false);

// Writes bytes unchanged to a new file. False, with `failure` set, when the file cannot be
// written completely.
bool writeFixedPart(const KSString& path, std::span<const unsigned char> bytes, std::string& failure);

// Copies the plain file at `from` into a new part at `to`, byte for byte. False, with `failure`
// naming the file at fault, when `from` cannot be read or `to` cannot be written completely.
bool copyIntoPart(const std::string& from, const KSString& to, std::string& failure);

}  // namespace tessaly::pptx
