#include "cli/DocumentCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "convert/DocumentProbe.h"

namespace tessaly::cli {

namespace {

// A PDF header may follow some leading bytes; readers look for it in the first kilobyte.
constexpr std::size_t kHeaderSearchLength = 1024;
constexpr const char* kPdfHeader = "%PDF-";
constexpr int kCoreErrorOpenFile = 1;  // the core could not open the file

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads the start of the file; false with the system's reason when it cannot be read.
bool readStart(const std::string& path, std::string& start, std::string& reason) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    start.resize(kHeaderSearchLength);
    const std::size_t got = std::fread(start.data(), 1, start.size(), file.get());
    if (got == 0 && std::ferror(file.get())) {
        reason = std::strerror(errno);
        return false;
    }
    start.resize(got);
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
    if (start.find(kPdfHeader) == std::string::npos) {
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
