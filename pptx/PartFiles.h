#pragma once
// Shared steps of writing the part files of a package folder.

#include <span>

#include "foundation/KSString.h"
#include "pptx/KSXMLFileWriter.h"
#include "pptx/Namespaces.h"

namespace tessaly::pptx {

// `folder` with a trailing '/' (added when missing).
KSString folderPath(const KSString& folder);

// The path of a part: the package folder (with its '/') followed by the relative path.
KSString partPath(const KSString& packageFolder, const char* relativePath);

// Creates a folder with all missing parents. Failures show later as missing parts.
void makeFolder(const KSString& folder);

// One XML part written through one KSXMLFileWriter in the fixed sequence: the constructor creates
// the writer, sets the path, opens the file ("wb") and writes the declaration; the destructor
// closes the open elements, closes the file and deletes the writer. When the file cannot be
// created every write is skipped and the part is missing.
class XMLPartFile {
public:
    explicit XMLPartFile(const KSString& path);
    ~XMLPartFile();
    XMLPartFile(const XMLPartFile&) = delete;
    XMLPartFile& operator=(const XMLPartFile&) = delete;

    KSXMLFileWriter& writer() { return *writer_; }

private:
    KSXMLFileWriter* writer_;
};

// Writes one Relationship element (Id, Type, Target, in that order).
void writeRelationship(KSXMLFileWriter& writer, const char* id, const char* type, const char* target);

// Writes bytes unchanged to a new file. False when the file cannot be written completely; the
// caller reports nothing (the part is then missing or short).
bool writeFixedPart(const KSString& path, std::span<const unsigned char> bytes);

}  // namespace tessaly::pptx
