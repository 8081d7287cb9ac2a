/*
 * Opens PDFs through the core to learn whether they are encrypted, how many pages they hold and
 * whether a password fits. The probe and the password check both take the core's lock and turn
 * away paths that are not plain files before the core sees them. openDocument does neither itself,
 * so its callers must.
 */
#include "convert/DocumentProbe.h"

#include <memory>
#include <optional>

#include "PDFDoc.h"
#include "convert/PasswordEncodings.h"
#include "convert/PdfCoreLock.h"
#include "goo/GooString.h"
#include "platform/FileSystem.h"

namespace tessaly {

std::unique_ptr<PDFDoc> openDocument(const std::string& path, const std::string& password) {
    std::unique_ptr<PDFDoc> document;
    for (const std::string& candidate : passwordCandidates(password)) {
        std::optional<GooString> secret;
        if (!candidate.empty()) secret.emplace(candidate);
        document = std::make_unique<PDFDoc>(std::make_unique<GooString>(path), secret, secret);
        // Only a refused password is worth another encoding; success or a different error ends the
        // search with that document.
        if (document->isOk() || document->getErrorCode() != kCoreErrorEncrypted) break;
    }
    return document;
}

ProbeResult probeDocument(const std::string& path) {
    const PdfCoreLock lock;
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
    // A document can open without a password and still be encrypted; its pageCount then stays 0
    // although opened is true.
    if (document.isOk() && !result.encrypted) result.pageCount = document.getNumPages();
    return result;
}

int checkDocumentPassword(const std::string& path, const std::string& password, int& pageCount) {
    const PdfCoreLock lock;
    if (!platform::isPlainFile(path)) return kCoreErrorOpenFile;
    const std::unique_ptr<PDFDoc> document = openDocument(path, password);
    if (!document->isOk()) return document->getErrorCode();
    pageCount = document->getNumPages();
    return kCoreErrorNone;
}

}  // namespace tessaly
