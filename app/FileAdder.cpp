/*
 * Decides whether a chosen file may join the list and, if so, inserts its row. addFile() runs the
 * checks from cheap to costly: already listed, readable regular file, PDF signature, then a probe
 * of the document and, for an encrypted one, a password question. A path that needs it is first
 * copied under a cleaned name, and from then on the copy is what gets probed and converted. The
 * row keeps both paths, and isListed() relies on that to recognise the file again.
 */
#include "app/FileAdder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/ListRowText.h"
#include "convert/DocumentProbe.h"
#include "platform/FileSystem.h"

namespace {

constexpr char kPdfSignature[] = "%PDF";
constexpr size_t kSignatureLength = 4;

// The file's first bytes and its length, read through one descriptor.
struct Opened {
    // Stays false until the file has been opened, found regular and read without error. A file
    // shorter than the signature still counts as ok, with a short head.
    bool ok = false;
    std::int64_t length = 0;
    std::string head;
};

Opened openAndReadHead(const std::string& path) {
    Opened opened;
    if (tessaly::platform::isDirectory(path)) return opened;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return opened;
    struct stat status {};
    // The type is checked on the open descriptor, so the check, the length and the bytes read
    // concern the same file even if the path is replaced meanwhile. Devices and pipes are refused
    // here.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return opened;
    }
    char buffer[kSignatureLength];
    size_t got = 0;
    // A read may deliver fewer bytes than asked for or be interrupted by a signal, so it is
    // repeated until four bytes are there or the file ends.
    while (got < kSignatureLength) {
        const ssize_t n = ::read(fd, buffer + got, kSignatureLength - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return opened;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    opened.ok = true;
    opened.length = status.st_size;
    opened.head.assign(buffer, got);
    return opened;
}

// "name.pdf" with a counter: "name (2).pdf".
std::string numberedName(const std::string& name, int number) {
    const auto dot = name.rfind('.');
    const std::string suffix = " (" + std::to_string(number) + ")";
    // A leading dot is not taken as the start of an extension: ".pdf" becomes ".pdf (2)".
    // Otherwise the last dot counts, so "a.b.pdf" becomes "a.b (2).pdf".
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

// Returns the path of the copy, whether or not copying worked. The folder is joined directly to
// the name, so it must end with a slash.
std::string FileAdder::makeSpecialCharCopy(const std::string& path, const std::string& folder) {
    namespace fs = tessaly::platform;
    const std::string cleanName = specialCharCopyName(fs::fileNameOf(path));
    // Two different files may clean up to the same name; a copy that belongs to another listed file is
    // never replaced, the new copy gets a numbered name instead.
    std::string copy = folder + cleanName;
    // Tries the plain name first, then (2), (3) and so on, until no row uses the name or the row
    // using it came from this same path. If "a.pdf" belongs to another file's row, the result is
    // "a (2).pdf".
    for (int number = 2;; ++number) {
        const int owner = list_.findFile(copy);
        if (owner < 0 || list_.text(owner, list_column::kFileSpecialChar) == path) break;
        copy = folder + numberedName(cleanName, number);
    }
    // The folder has to exist before the copy, and it is remembered once however many copies go
    // there. An older file under the chosen name is unlinked first, so that a failed copy is not
    // hidden by leftover content.
    fs::makeDirectories(folder);
    if (std::find(copyFolders_.begin(), copyFolders_.end(), folder) == copyFolders_.end()) copyFolders_.push_back(folder);
    ::unlink(copy.c_str());
    fs::copyFile(path, copy);  // a failed copy shows up at the probe below
    return copy;
}

AddResult FileAdder::addFile(int index, const std::string& path, const std::string& specialCharFolder) {
    using namespace add_file_text;
    if (isListed(path)) {
        ui_.showMessage(displayText(path) + "\n" + kDuplicateLine1 + kDuplicateLine2, kDuplicateCaption, false);
        return AddResult::Duplicate;
    }
    const Opened opened = openAndReadHead(path);
    if (!opened.ok) {
        ui_.showMessage(kCannotOpen, kWarningCaption, true);
        return AddResult::CannotOpen;
    }
    // The one refusal that shows no message; the caller learns of it from the result alone.
    if (opened.head.size() < kSignatureLength) return AddResult::TooShort;
    // The signature has to stand at the very start of the file; one further in is not looked for.
    if (opened.head != kPdfSignature) {
        ui_.showMessage(kNotPdf, kWarningCaption, true);
        return AddResult::NotPdf;
    }
    const std::string sizeText = fileSizeText(opened.length);

    // Copying waits until the signature has matched, so files refused above leave no copy behind.
    const std::string toConvert = needsSpecialCharCopy(path) ? makeSpecialCharCopy(path, specialCharFolder) : path;

    const tessaly::ProbeResult probe = tessaly::probeDocument(toConvert);
    if (!probe.opened) {
        // A damaged file has no page count to show; it is refused like a file that cannot be opened.
        ui_.showMessage(kCannotOpen, kWarningCaption, true);
        return AddResult::Damaged;
    }
    std::string password, pageCountText;
    if (probe.encrypted) {
        // The question is about the file to convert but shows the name the user chose. The answer
        // also supplies the page count, which is not taken from the probe for an encrypted file.
        const std::optional<PasswordAnswer> answer = ui_.askPassword(toConvert, displayFileName(path), sizeText);
        if (!answer) return AddResult::PasswordCancelled;
        password = answer->password;
        pageCountText = answer->pageCountText;
    } else {
        pageCountText = std::to_string(probe.pageCount);
    }

    // The number is taken only after the last possible refusal, so a cancelled or refused file
    // uses none up. The counter only goes up here, which keeps a later row from getting an earlier
    // row's id.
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
