#include "pptx/PartFiles.h"

#include <cstdio>
#include <string>

#include "platform/FileSystem.h"

namespace tessaly::pptx {

KSString folderPath(const KSString& folder) {
    KSString path(folder);
    if (path.isEmpty() || path.c_str()[path.length() - 1] != '/') {
        path.append("/");
    }
    return path;
}

KSString partPath(const KSString& packageFolder, const char* relativePath) {
    return folderPath(packageFolder) + relativePath;
}

void makeFolder(const KSString& folder) { platform::makeDirectories(std::string(folder.view())); }

XMLPartFile::XMLPartFile(const KSString& path) : writer_(new KSXMLFileWriter()) {
    KSString* ownPath = new KSString(path);
    writer_->setPath(ownPath);
    ownPath->release();
    writer_->openFile();
    writer_->writeStartDocument();
}

XMLPartFile::~XMLPartFile() {
    writer_->writeEndDocument();
    writer_->close();
    writer_->release();
}

void writeRelationship(KSXMLFileWriter& writer, const char* id, const char* type, const char* target) {
    writer.writeStartElement("Relationship");
    writer.writeAttribute("Id", id);
    writer.writeAttribute("Type", type);
    writer.writeAttribute("Target", target);
    writer.writeEndElement();
}

bool writeFixedPart(const KSString& path, std::span<const unsigned char> bytes) {
    return platform::writeFile(path.c_str(), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace tessaly::pptx
