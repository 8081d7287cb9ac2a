#include "convert/JobFolders.h"

#include "platform/FileSystem.h"

namespace tessaly {

namespace {

constexpr std::string_view kPdfExtension = ".pdf";  // compared case-sensitively: Report.PDF keeps it

// A folder's path as a message names it: without the trailing '/'.
std::string withoutTrailingSlash(std::string folder) {
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

JobFolders computeJobFolders(const std::string& sourcePath, const std::string& outputRoot) {
    JobFolders folders;
    std::string root = outputRoot;
    if (!root.empty() && root.back() == '/') root.pop_back();

    const size_t slash = sourcePath.rfind('/');
    folders.name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    if (sourcePath.size() >= kPdfExtension.size() &&
        sourcePath.compare(sourcePath.size() - kPdfExtension.size(), kPdfExtension.size(), kPdfExtension) == 0) {
        folders.name.resize(folders.name.size() - kPdfExtension.size());
    }

    if (!root.empty()) {
        folders.basePath = root + "/" + folders.name;
    } else {
        // A bare file name lies in the current folder; never fall back to the file-system root.
        const std::string sourceFolder = slash == std::string::npos ? "." : sourcePath.substr(0, slash);
        folders.basePath = sourceFolder + "/" + folders.name;
    }
    folders.packageFolder = folders.basePath + "/~TessalyFiles/";
    folders.imageFolder = folders.basePath + "/PdfImages/";
    return folders;
}

bool prepareJobFolders(const JobFolders& folders, std::string& linkedFolder) {
    linkedFolder.clear();
    const std::string* const workingFolders[] = {&folders.packageFolder, &folders.imageFolder};
    for (const std::string* folder : workingFolders) {
        if (platform::isSymbolicLink(*folder)) {
            linkedFolder = withoutTrailingSlash(*folder);
            return false;
        }
    }
    // The removal never follows a link, so a link put in the folder's place after the check above
    // goes itself; the check after creating catches one put there later.
    if (platform::isDirectory(folders.packageFolder)) platform::removeFolderRecursive(folders.packageFolder);
    for (const std::string* folder : workingFolders) {
        if (!platform::makeWorkingFolder(*folder) && platform::isSymbolicLink(*folder)) {
            linkedFolder = withoutTrailingSlash(*folder);
            return false;
        }
    }
    return true;
}

}  // namespace tessaly
