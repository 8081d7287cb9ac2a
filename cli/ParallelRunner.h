#pragma once
// Runs the conversions of tessaly-convert, each file in a process of its own (the PDF core's
// globals allow one conversion job per process), at most `jobs` at a time. The parent prints
// each package's path on standard output as it is finished, each failure as one line on
// standard error, and keeps the progress bar up to date.

#include <string>
#include <vector>

#include "cli/FileConversion.h"
#include "cli/ProgressBar.h"

namespace tessaly::cli {

// Returns the number of files that failed.
int runConversions(const std::vector<FileTask>& tasks, const std::string& outputRoot, int jobs, ProgressBar& bar);

}  // namespace tessaly::cli
