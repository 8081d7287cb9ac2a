/*
 * Derives a job's folder paths and package file names by string work alone, then judges whether
 * they can be used. computeJobFolders accepts whatever name results, even an empty one, so
 * checkJobFolders has to run on its result before the paths are relied on. That check is the step
 * that looks at the disk, and describeJobNameProblem turns its answer into words.
 */
#include "convert/JobFolders.h"

#include <string_view>

#include "platform/FileSystem.h"

namespace tessaly {

namespace {

constexpr std::string_view kPdfExtension = ".pdf";  // compared case-sensitively: Report.PDF keeps it

}  // namespace

JobFolders computeJobFolders(const std::string& sourcePath, const std::string& outputRoot) {
    JobFolders folders;
    std::string root = outputRoot;
    if (!root.empty() && root.back() == '/') root.pop_back();

    const size_t slash = sourcePath.rfind('/');
    folders.name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    if (sourcePath.size() >= kPdfExtension.size() &&
        sourcePath.compare(sourcePath.size() - kPdfExtension.size(), kPdfExtension.size(), kPdfExtension) == 0) {
        // The extension holds no slash, so a path ending in it has all four characters inside the
        // name and the subtraction cannot wrap. A file called just ".pdf" leaves an empty name,
        // which checkJobFolders reports as NoName.
        folders.name.resize(folders.name.size() - kPdfExtension.size());
    }

    if (!root.empty()) {
        folders.basePath = root + "/" + folders.name;
    } else {
        // A bare file name lies in the current folder; never fall back to the file-system root.
        const std::string sourceFolder = slash == std::string::npos ? "." : sourcePath.substr(0, slash);
        // For "/a.pdf" the source folder is empty and the result is "/a".
        folders.basePath = sourceFolder + "/" + folders.name;
    }
    folders.packageFolder = folders.basePath + "/~TessalyFiles/";
    folders.imageFolder = folders.basePath + "/PdfImages/";
    return folders;
}

std::string packageFileName(const std::string& name, const std::string& time, int suffix) {
    std::string fileName = name + time;
    // Suffix 1 adds nothing; suffix 2 puts "-2" between the time and the extension.
    if (suffix > 1) fileName += '-' + std::to_string(suffix);
    return fileName + kPackageExtension;
}

JobNameProblem checkJobFolders(const JobFolders& folders) {
    if (folders.name.empty() || folders.name == "." || folders.name == "..") return JobNameProblem::NoName;
    // The time takes 15 bytes and the extension 5, so a name of 235 bytes still fits the limit of
    // 255 and one of 236 does not.
    const std::size_t longestPackageName =
        folders.name.size() + kPackageTimeLength + std::string_view(kPackageExtension).size();
    if (longestPackageName > kLongestFileName) return JobNameProblem::TooLong;
    // A symbolic link passes this check; JobWorkspace refuses it as a linked folder when it locks
    // the document folder.
    if (platform::fileExists(folders.basePath) && !platform::isSymbolicLink(folders.basePath))
        return JobNameProblem::IsAFile;
    return JobNameProblem::None;
}

std::string describeJobNameProblem(JobNameProblem problem, const JobFolders& folders, const std::string& sourcePath) {
    switch (problem) {
        case JobNameProblem::None: break;
        case JobNameProblem::NoName: return "its name gives no folder name for the package";
        case JobNameProblem::TooLong:
            return "its name is too long for a package name (" + std::to_string(folders.name.size()) +
                   " bytes; at most " +
                   std::to_string(kLongestFileName - kPackageTimeLength - std::string_view(kPackageExtension).size()) +
                   ")";
        case JobNameProblem::IsAFile:
            if (platform::sameFile(folders.basePath, sourcePath))
                return "its package folder would be the file itself (only \".pdf\" is cut from a name); "
                       "choose an output folder";
            return "its package folder " + folders.basePath + " is a file";
    }
    return {};
}

}  // namespace tessaly
