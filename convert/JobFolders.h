#pragma once
// Where a conversion job puts its work: the per-document folder named after the PDF, the package
// folder that becomes the .pptx, and the picture folder.

#include <cstddef>
#include <string>

namespace tessaly {

struct JobFolders {
    std::string name;           // the PDF's file name without ".pdf" (other extensions are kept)
    std::string basePath;       // output root + "/" + name, or the source's folder + "/" + name
    std::string packageFolder;  // basePath + "/~TessalyFiles/"
    std::string imageFolder;    // basePath + "/PdfImages/"
};

// Computes the folders for a source PDF and an output root (which may be empty: the output then
// lies beside the source). Creates nothing.
JobFolders computeJobFolders(const std::string& sourcePath, const std::string& outputRoot);

// Why a document's folders cannot take its package; checked before any page is converted.
enum class JobNameProblem {
    None,
    NoName,     // the name left after cutting ".pdf" is empty, "." or "..": no folder of its own
    TooLong,    // the package's file name would exceed the file system's limit on one name
    IsAFile,    // something other than a folder has the document folder's path (the PDF itself,
                // when a name that keeps its extension is converted beside it)
};

// The package's file name: name + the local time formatted with kPackageTimeFormat, then "-N" for
// the N-th package of the same second (none for the first), then ".pptx".
inline constexpr const char* kPackageTimeFormat = "_%Y%m%d%H%M%S";
inline constexpr std::size_t kPackageTimeLength = 15;  // "_YYYYmmddHHMMSS"
inline constexpr int kMaxPackageSuffix = 999;          // converting one file this often in a second is not expected
inline constexpr const char* kPackageExtension = ".pptx";
// The longest file name a folder may hold, in bytes (NAME_MAX of Linux file systems).
inline constexpr std::size_t kLongestFileName = 255;

std::string packageFileName(const std::string& name, const std::string& time, int suffix);

// Checks computed folders before anything is converted: the name, the length of the package's file
// name (without a suffix: a second package of the same second with a name near the limit fails when
// it is delivered), and what lies at the document folder's path.
JobNameProblem checkJobFolders(const JobFolders& folders);

// The problem in words, to follow "cannot convert FILE: ".
std::string describeJobNameProblem(JobNameProblem problem, const JobFolders& folders, const std::string& sourcePath);

}  // namespace tessaly
