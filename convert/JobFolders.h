#pragma once
// Where a conversion job puts its work: the per-document folder named after the PDF, the package
// folder that becomes the .pptx, and the picture folder.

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

// Creates the package and picture folders with all their parents. Failures are left to show
// later as missing files; the result says whether both exist.
bool createJobFolders(const JobFolders& folders);

}  // namespace tessaly
