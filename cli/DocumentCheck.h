#pragma once
// The checks tessaly-convert makes on each PDF before converting it, so that a file that cannot
// be opened fails with one clear line and a password can be asked for before the work starts.

#include <string>

namespace tessaly::cli {

enum class OpenResult {
    opened,         // `pageCount` is valid
    unreadable,     // the file cannot be read at all, or is a pipe, device or socket; `reason` says why
    notPdf,         // no PDF header near the start of the file
    wrongPassword,  // encrypted, and the password (or none) does not open it
    damaged,        // the PDF core cannot make sense of it
};

struct DocumentCheck {
    OpenResult result = OpenResult::damaged;
    int pageCount = 0;
    std::string reason;  // for unreadable files: the system's words, or "not a regular file"
};

// Opens the document with `password` (empty: none) and closes it again.
DocumentCheck checkDocument(const std::string& path, const std::string& password);

// The one-line message for a file that did not open: "cannot open FILE: wrong password".
std::string openFailureMessage(const std::string& path, const DocumentCheck& check);

}  // namespace tessaly::cli
