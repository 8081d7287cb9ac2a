#include "cli/ResultOutput.h"

#include "cli/DisplayText.h"

namespace tessaly::cli {

void ResultOutput::converted(const FileResult& result) {
    switch (mode_) {
        case OutputMode::Paths:
            std::fprintf(out_, "%s\n", displayText(result.output).c_str());
            // The package is made, but the user should know that it lacks something.
            if (const LeftOutCount leftOut = leftOutCount(result); leftOut.objects > 0)
                std::fprintf(err_, "%s: %d object(s) left out on %d page(s); --json gives the reasons\n",
                             displayText(result.input).c_str(), leftOut.objects, leftOut.pages);
            break;
        case OutputMode::Json: std::fprintf(out_, "%s\n", toJson(result).c_str()); break;
        case OutputMode::Quiet: break;
    }
    std::fflush(out_);  // a script reading the lines sees each file as it is done
}

void ResultOutput::failed(const FileResult& result) {
    std::fprintf(err_, "%s\n", displayText(result.error).c_str());
    std::fflush(err_);
    if (mode_ != OutputMode::Json) return;
    FileResult failure;
    failure.input = result.input;
    failure.error = result.error;
    std::fprintf(out_, "%s\n", toJson(failure).c_str());
    std::fflush(out_);
}

}  // namespace tessaly::cli
