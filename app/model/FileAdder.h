#pragma once
// Adding one PDF file to the list: the duplicate check, the type, open and "%PDF" checks, the size text,
// the copy for a name the converter cannot take, the probe through the PDF core, the password dialog
// for an encrypted file, and the new row with its task id. The window side (message boxes, the
// password dialog) is reached through AddFileUi, so the rules run without a display.

#include <optional>
#include <string>
#include <vector>

#include "app/model/FileListModel.h"

// What the password dialog yields when it ends with Finish.
struct PasswordAnswer {
    std::string password;       // exactly as typed
    std::string pageCountText;  // empty when the core failed for another reason than the password
};

class AddFileUi {
public:
    virtual ~AddFileUi() = default;
    // A message box with an OK button; `information` adds the information icon.
    virtual void showMessage(const std::string& text, const std::string& caption, bool information) = 0;
    // Runs the password dialog for the file at `path`; nothing when it was cancelled.
    virtual std::optional<PasswordAnswer> askPassword(const std::string& path, const std::string& fileNameText,
                                                      const std::string& sizeText) = 0;
};

namespace add_file_text {
constexpr const char* kDuplicateCaption = "waring";
constexpr const char* kDuplicateLine1 = "has exist yet\n";
constexpr const char* kDuplicateLine2 = "we will not add again,click ok to exit this dialog";
constexpr const char* kCannotOpen =
    "Tessaly can't open this file,because it is ether not a supported file type or the file has been damaged.";
constexpr const char* kNotPdf = "Please choose a PDF file";
constexpr const char* kNotPlainFile =
    "Tessaly can't open this file, because it is a pipe, a device or a socket, not an ordinary file.";
constexpr const char* kWarningCaption = "Warning";
}  // namespace add_file_text

enum class AddResult {
    Added,
    Duplicate,          // the path is listed already
    CannotOpen,         // not readable, or a folder
    NotPlainFile,       // a pipe, device or socket: refused before it is opened or read
    TooShort,           // fewer than 4 bytes: no row, no message
    NotPdf,             // no "%PDF" signature
    Damaged,            // the PDF core cannot read it (and it is not merely encrypted)
    PasswordCancelled,  // the password dialog was cancelled
};

class FileAdder {
public:
    FileAdder(FileListModel& list, AddFileUi& ui) : list_(list), ui_(ui) {}

    // Adds the file at `path` as a row at `index`. `specialCharFolder` receives the copy of a file whose
    // name is not UTF-8.
    AddResult addFile(int index, const std::string& path, const std::string& specialCharFolder);

    // The last task id given (ids run 1, 2, 3, ... and are never reused within a run).
    int taskCounter() const { return taskCounter_; }
    // Every folder that received a copy during this run, in first-use order.
    const std::vector<std::string>& copyFolders() const { return copyFolders_; }

private:
    bool isListed(const std::string& path) const;
    // Copies the file into the folder under its clean name and returns the copy's path. A folder that
    // is a symbolic link receives no copy (it would replace a file in the link's target): "" then.
    std::string makeSpecialCharCopy(const std::string& path, const std::string& folder);

    FileListModel& list_;
    AddFileUi& ui_;
    int taskCounter_ = 0;
    std::vector<std::string> copyFolders_;
};
