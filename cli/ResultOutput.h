#pragma once
// What tessaly-convert prints for each file: the package's path on standard output (or nothing
// with --quiet), or with --json one JSON object a line (FileResult) for every file, converted or
// not. A failure is always one line on standard error as well.

#include <cstdio>

#include "cli/FileResult.h"

namespace tessaly::cli {

enum class OutputMode {
    Paths,  // the package's path a line
    Json,   // one JSON object a line per file
    Quiet,  // nothing on standard output
};

class ResultOutput {
public:
    explicit ResultOutput(OutputMode mode, std::FILE* out = stdout, std::FILE* err = stderr)
        : mode_(mode), out_(out), err_(err) {}

    OutputMode mode() const { return mode_; }

    // A file converted (`result.ok`).
    void converted(const FileResult& result);
    // A file not converted: `result.error` on standard error, and the JSON line in Json mode.
    void failed(const FileResult& result);

private:
    OutputMode mode_;
    std::FILE* out_;
    std::FILE* err_;
};

}  // namespace tessaly::cli
