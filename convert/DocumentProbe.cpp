#include "convert/DocumentProbe.h"

#include <memory>
#include <optional>

#include "PDFDoc.h"
#include "goo/GooString.h"
#include "platform/FileSystem.h"

namespace tessaly {

ProbeResult probeDocument(const std::string& path) {
    ProbeResult result;
    if (!platform::isPlainFile(path)) {
        result.errorCode = kCoreErrorOpenFile;
        return result;
    }
    PDFDoc document(std::make_unique<GooString>(path));
    result.errorCode = document.getErrorCode();
    // The core may refuse an encrypted document (error 4) and still report the encryption.
    if (!document.isOk() && result.errorCode != kCoreErrorEncrypted) return result;
    result.opened = true;
    result.encrypted = result.errorCode == kCoreErrorEncrypted || document.isEncrypted();
    if (document.isOk() && !result.encrypted) result.pageCount = document.getNumPages();
    return result;
}

int checkDocumentPassword(const std::string& path, const std::string& password, int& pageCount) {
    if (!platform::isPlainFile(path)) return kCoreErrorOpenFile;
    const std::optional<GooString> secret{GooString(password)};
    PDFDoc document(std::make_unique<GooString>(path), secret, secret);
    if (!document.isOk()) return document.getErrorCode();
    pageCount = document.getNumPages();
    return kCoreErrorNone;
}

}  // namespace tessaly
