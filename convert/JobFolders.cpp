#include "convert/JobFolders.h"

#include "platform/FileSystem.h"

namespace tessaly {

namespace {
constexpr std::string_view kPdfExtension = ".pdf";  // compared case-sensitively: Report.PDF keeps it
}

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

bool createJobFolders(const JobFolders& folders) {
    const bool package = platform::makeDirectories(folders.packageFolder);
    const bool images = platform::makeDirectories(folders.imageFolder);
    return package && images;
}

}  // namespace tessaly
