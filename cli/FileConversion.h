#pragma once
// Converting one PDF with the conversion job, page after page, as the batch worker does: render,
// process, then destroy the page's records. Runs in the process that converts the file.

#include <functional>
#include <string>
#include <vector>

#include "cli/FileResult.h"

namespace tessaly::cli {

struct FileTask {
    std::string path;
    std::string password;    // empty: none
    std::vector<int> pages;  // 1-based, ascending
    OcrSettings ocr;         // text recognition of scanned pages
    bool tables = true;      // false: tables stay text boxes and rules instead of PowerPoint tables
};

// Called after each converted page with the number of pages done so far.
using PageDone = std::function<void(int pagesDone)>;

// Converts `task` into a package under `outputRoot` and returns what it gave: on success `ok` with
// the package's path, the page and slide counts, the time taken and what each slide holds;
// otherwise a one-line reason in `error`.
FileResult convertFile(const FileTask& task, const std::string& outputRoot, const PageDone& pageDone);

}  // namespace tessaly::cli
