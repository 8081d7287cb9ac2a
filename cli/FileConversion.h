#pragma once
// Converting one PDF with the conversion job, page after page, as the batch worker does: render,
// process, then destroy the page's records. Runs in the process that converts the file.

#include <functional>
#include <string>
#include <vector>

namespace tessaly::cli {

struct FileTask {
    std::string path;
    std::string password;    // empty: none
    std::vector<int> pages;  // 1-based, ascending
};

// What became of one file.
struct FileResult {
    bool converted = false;
    std::string packagePath;  // when converted
    std::string error;        // one line, when not
    // Objects the pages were converted without (an image beyond the bitmap limits, say), and on
    // how many pages; the package is still made. With --trace each one is traced with its reason.
    int objectsLeftOut = 0;
    int pagesWithObjectsLeftOut = 0;
};

// Called after each converted page with the number of pages done so far.
using PageDone = std::function<void(int pagesDone)>;

// Converts `task` into a package under `outputRoot`.
FileResult convertFile(const FileTask& task, const std::string& outputRoot, const PageDone& pageDone);

}  // namespace tessaly::cli
