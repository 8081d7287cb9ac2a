#pragma once
// Runs the conversions of tessaly-convert, each file in a process of its own (the PDF core's
// globals allow one conversion job per process), at most `jobs` at a time. The parent hands each
// file's result to the output as the file is finished (a process that dies without a result is a
// failure of its file) and keeps the progress bar up to date.

#include <string>
#include <vector>

#include "cli/FileConversion.h"
#include "cli/ProgressBar.h"
#include "cli/ResultOutput.h"

namespace tessaly::cli {

// Returns the number of files that failed.
int runConversions(const std::vector<FileTask>& tasks, const std::string& outputRoot, int jobs, ProgressBar& bar,
                   ResultOutput& output);

}  // namespace tessaly::cli
