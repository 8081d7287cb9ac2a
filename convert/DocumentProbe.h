#pragma once
// The checks made on a PDF before it is converted: is it encrypted, how many pages, does a
// password open it. They use the PDF core without touching its process-wide parameters. The core
// opens a document by its path, and would wait forever on a pipe: a path that is not a plain file
// is never handed to it and fails as a file the core cannot open.

#include <memory>
#include <string>

class PDFDoc;

namespace tessaly {

// Error codes of the PDF core that callers act on.
constexpr int kCoreErrorNone = 0;
constexpr int kCoreErrorOpenFile = 1;   // the file could not be opened
constexpr int kCoreErrorEncrypted = 4;  // no valid password was given

struct ProbeResult {
    bool opened = false;     // the core read the document (or found it encrypted)
    bool encrypted = false;  // it has an encryption dictionary: the password dialog is needed
    int pageCount = 0;       // valid when opened and not encrypted
    int errorCode = 0;       // the core's error code of the open
};

// Opens the document at `path` with no password and releases it again.
ProbeResult probeDocument(const std::string& path);

// Opens the document with `password` as both the owner and the user password. Returns the core's
// error code; on kCoreErrorNone `pageCount` receives the page count (else it is left unchanged).
int checkDocumentPassword(const std::string& path, const std::string& password, int& pageCount);

// Opens the document with the typed password (UTF-8; empty for none) as both the owner and the user
// password, trying its other encodings (PasswordEncodings.h) while the core refuses it as wrong.
// Returns the open document, or the last refused one (its error code tells why). Hold the PDF
// core's lock (PdfCoreLock.h) while calling.
std::unique_ptr<PDFDoc> openDocument(const std::string& path, const std::string& password);

}  // namespace tessaly
