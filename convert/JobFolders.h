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

// Makes the folders ready for a new job: empties the package folder (parts an earlier conversion
// of the same document left there would otherwise be zipped into this package too) and creates
// the package and picture folders with all their parents. Both are the program's own working
// folders: when either is a symbolic link, nothing is emptied or created, `linkedFolder` receives
// the link's path and the result is false, since emptying or filling the folder would delete or
// replace files in the link's target. Other failures to create are left to show later as missing
// files (true).
bool prepareJobFolders(const JobFolders& folders, std::string& linkedFolder);

}  // namespace tessaly
