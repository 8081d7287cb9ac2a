#pragma once
// The place on disk where one conversion works. The document folder (named after the PDF) is
// opened without following a link and locked, so that a second conversion into the same folder, in
// this process or another, waits for the first instead of mixing its parts and pictures into the
// first's package. Everything is written into a private folder made inside it (mkdtemp: nobody
// else can have put a file or a link there); only the finished package is moved beside it, under a
// name that never replaces a file, and then the working folders (`~TessalyFiles/`, `PdfImages/`)
// take the place of the ones an earlier run left. Work that is not delivered leaves nothing behind.

#include <string>

#include "convert/JobFolders.h"
#include "platform/FolderLock.h"

namespace tessaly {

enum class WorkspaceFailure {
    None,
    LinkedFolder,  // the document folder or one of its working folders is a symbolic link: left alone
    Unusable,      // the document folder cannot be made, opened or locked, or a private folder made in it
};

class JobWorkspace {
public:
    // Name prefix of the private folders inside a document folder ("." hides them from listings).
    static constexpr const char* kPrivatePrefix = ".~Tessaly-";
    // The archive's name in the private folder before it becomes the package.
    static constexpr const char* kArchiveName = "ziptest.zip";

    JobWorkspace() = default;
    // Abandons undelivered work (see abandon) and releases the lock.
    ~JobWorkspace();
    JobWorkspace(const JobWorkspace&) = delete;
    JobWorkspace& operator=(const JobWorkspace&) = delete;

    // Makes the document folder with all its parents, opens it without following a link, locks it
    // (waiting while another conversion holds it; on a file system without locks it goes on
    // unlocked), removes private folders that a conversion which never finished left in it, and
    // makes a new private folder with empty working folders.
    // False on failure: failure() says why and failedPath() names the path.
    bool open(const JobFolders& folders);

    WorkspaceFailure failure() const { return failure_; }
    const std::string& failedPath() const { return failedPath_; }
    int errorNumber() const { return errorNumber_; }

    // The working folders inside the private folder, each with a trailing '/'.
    const std::string& packageFolder() const { return packageFolder_; }
    const std::string& imageFolder() const { return imageFolder_; }
    // Where the archive is to be written before it is delivered.
    std::string archivePath() const { return privateFolder_ + kArchiveName; }

    // Moves the written archive to the document folder as packageFileName(name, time, N) with the
    // first N that names no file yet, then puts the working folders in the place of the visible
    // ones (removing those of an earlier run, never following a link in them). Returns the path of
    // the package, or "" when the archive could not be moved (`failure` says why).
    std::string deliver(const std::string& name, const std::string& time, std::string& failure);

    // Removes the private folder with everything in it, and the document folder too when this
    // workspace made it and it is empty again.
    void abandon();

private:
    bool fail(WorkspaceFailure failure, const std::string& path, int errorNumber);
    void removeStalePrivateFolders();
    void replaceWorkingFolder(const std::string& made, const std::string& visible);

    JobFolders folders_;
    platform::FolderLock lock_;
    bool madeDocumentFolder_ = false;
    std::string privateFolder_;  // with a trailing '/'; empty when there is none
    std::string packageFolder_;
    std::string imageFolder_;
    WorkspaceFailure failure_ = WorkspaceFailure::None;
    std::string failedPath_;
    int errorNumber_ = 0;
};

}  // namespace tessaly
