#include "cli/DocumentCheck.h"


#include "convert/DocumentProbe.h"
#include "platform/InputFile.h"
#include "platform/PdfHeader.h"

namespace tessaly::cli {

namespace {


// Reads the start of the file; false with the reason when it cannot be read. A pipe, a device or a
// socket is refused before it is read (reading one could wait forever or never end).
bool readStart(const std::string& path, std::string& start, std::string& reason) {
    platform::InputFile file;
    start.resize(platform::kPdfHeaderSearchLength);
    const long got = file.open(path) ? file.read(start.data(), start.size()) : -1;
    if (got < 0) {
        reason = file.failureReason();
        return false;
    }
    start.resize(static_cast<std::size_t>(got));
    return true;
}

}  // namespace

DocumentCheck checkDocument(const std::string& path, const std::string& password) {
    DocumentCheck check;
    std::string start;
    if (!readStart(path, start, check.reason)) {
        check.result = OpenResult::unreadable;
        return check;
    }
    if (platform::pdfHeaderOffset(start) == std::string::npos) {
        check.result = OpenResult::notPdf;
        return check;
    }
    const int error = checkDocumentPassword(path, password, check.pageCount);
    if (error == kCoreErrorNone) {
        check.result = OpenResult::opened;
    } else if (error == kCoreErrorEncrypted) {
        check.result = OpenResult::wrongPassword;
    } else if (error == kCoreErrorOpenFile) {
        check.result = OpenResult::unreadable;
        check.reason = "cannot be read";
    } else {
        check.result = OpenResult::damaged;
    }
    return check;
}

std::string openFailureMessage(const std::string& path, const DocumentCheck& check) {
    std::string why;
    switch (check.result) {
        case OpenResult::opened: return std::string();
        case OpenResult::unreadable: why = check.reason; break;
        case OpenResult::notPdf: why = "not a PDF file"; break;
        case OpenResult::wrongPassword: why = "wrong password"; break;
        case OpenResult::damaged: why = "damaged PDF"; break;
    }
    return "cannot open " + path + ": " + why;
}

}  // namespace tessaly::cli
