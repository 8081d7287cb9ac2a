#include "app/model/FileAdder.h"

#include <algorithm>

#include "app/model/ListRowText.h"
#include "convert/DocumentProbe.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/PdfHeader.h"

namespace {

// The window asks that a file start with the PDF signature.
constexpr size_t kSignatureLength = tessaly::platform::kPdfSignature.size();

// The file's first bytes and its length, read through one descriptor.
struct Opened {
    tessaly::platform::InputFailure failure = tessaly::platform::InputFailure::None;
    std::int64_t length = 0;
    std::string head;
};

// The type is checked before the file is opened: a pipe would block the window.
Opened openAndReadHead(const std::string& path) {
    Opened opened;
    tessaly::platform::InputFile file;
    char buffer[kSignatureLength];
    const long got = file.open(path) ? file.read(buffer, kSignatureLength) : -1;
    opened.failure = file.failure();
    if (got < 0) return opened;
    opened.length = file.size();
    opened.head.assign(buffer, static_cast<size_t>(got));
    return opened;
}

// "name.pdf" with a counter: "name (2).pdf".
std::string numberedName(const std::string& name, int number) {
    const auto dot = name.rfind('.');
    const std::string suffix = " (" + std::to_string(number) + ")";
    if (dot == std::string::npos || dot == 0) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

}  // namespace

bool FileAdder::isListed(const std::string& path) const {
    if (list_.findFile(path) >= 0) return true;
    // A file converted from a copy is listed under the copy's path; the path the user chose is kept too.
    for (int row = 0; row < list_.rowCount(); ++row)
        if (list_.text(row, list_column::kFileSpecialChar) == path) return true;
    return false;
}

std::string FileAdder::makeSpecialCharCopy(const std::string& path, const std::string& folder) {
    namespace fs = tessaly::platform;
    const std::string cleanName = specialCharCopyName(fs::fileNameOf(path));
    // Two different files may clean up to the same name; a copy that belongs to another listed file is
    // never replaced, the new copy gets a numbered name instead.
    std::string copy = folder + cleanName;
    for (int number = 2;; ++number) {
        const int owner = list_.findFile(copy);
        if (owner < 0 || list_.text(owner, list_column::kFileSpecialChar) == path) break;
        copy = folder + numberedName(cleanName, number);
    }
    // A failed copy shows up at the probe below; so does a folder that is a link (no path at all,
    // since a file of the copy's name in the link's target is not the file the user chose).
    if (!fs::makeWorkingFolder(folder)) return std::string();
    if (std::find(copyFolders_.begin(), copyFolders_.end(), folder) == copyFolders_.end())
        copyFolders_.push_back(folder);
    fs::removeFile(copy);
    fs::copyFile(path, copy);
    return copy;
}

AddResult FileAdder::addFile(int index, const std::string& path, const std::string& specialCharFolder) {
    using namespace add_file_text;
    if (isListed(path)) {
        ui_.showMessage(displayText(path) + "\n" + kDuplicateLine1 + kDuplicateLine2, kDuplicateCaption, false);
        return AddResult::Duplicate;
    }
    const Opened opened = openAndReadHead(path);
    if (opened.failure == tessaly::platform::InputFailure::NotPlainFile) {
        ui_.showMessage(kNotPlainFile, kWarningCaption, true);
        return AddResult::NotPlainFile;
    }
    if (opened.failure != tessaly::platform::InputFailure::None) {
        ui_.showMessage(kCannotOpen, kWarningCaption, true);
        return AddResult::CannotOpen;
    }
    if (opened.head.size() < kSignatureLength) return AddResult::TooShort;
    if (tessaly::platform::pdfHeaderOffset(opened.head) != 0) {
        ui_.showMessage(kNotPdf, kWarningCaption, true);
        return AddResult::NotPdf;
    }
    const std::string sizeText = fileSizeText(opened.length);

    const std::string toConvert = needsSpecialCharCopy(path) ? makeSpecialCharCopy(path, specialCharFolder) : path;

    const tessaly::ProbeResult probe = tessaly::probeDocument(toConvert);
    if (!probe.opened) {
        // A damaged file has no page count to show; it is refused like a file that cannot be opened.
        ui_.showMessage(kCannotOpen, kWarningCaption, true);
        return AddResult::Damaged;
    }
    std::string password, pageCountText;
    if (probe.encrypted) {
        const std::optional<PasswordAnswer> answer = ui_.askPassword(toConvert, displayFileName(path), sizeText);
        if (!answer) return AddResult::PasswordCancelled;
        password = answer->password;
        pageCountText = answer->pageCountText;
    } else {
        pageCountText = std::to_string(probe.pageCount);
    }

    const int taskId = ++taskCounter_;
    ListRowColumns columns;
    columns[list_column::kFileName] = displayFileName(path);
    columns[list_column::kFileSize] = sizeText;
    columns[list_column::kPageCount] = pageCountText;
    columns[list_column::kPageRange] = std::string(row_text::kAllPages);
    columns[list_column::kFormat] = std::string(row_text::kFormatKey);
    columns[list_column::kStatus] = std::string(row_text::kReady);
    columns[list_column::kFile] = toConvert;
    columns[list_column::kPassword] = password;
    columns[list_column::kPageRangeLegal] = std::string(row_text::kAllPages);
    columns[list_column::kTaskId] = std::to_string(taskId);
    columns[list_column::kFileSpecialChar] = path;
    list_.insertRow(index, std::move(columns));
    return AddResult::Added;
}
