#include "convert/BatchWorker.h"

#include <cstdio>
#include <utility>

#include "convert/ConversionJob.h"
#include "convert/PageRange.h"
#include "foundation/KSString.h"

namespace tessaly {

namespace {

std::string indicatorText(int page, int pageCount) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page, pageCount);
    return text;
}

KSString ks(const std::string& text) { return KSString(text.c_str()); }

// The log's reason for a job that did not open.
std::string openFailureReason(const ConversionJob& job) {
    switch (job.openFailure()) {
        case JobOpenFailure::NotPlainFile: return "it is not a regular file";
        case JobOpenFailure::LinkedFolder:
            return "the working folder " + job.linkedFolder() + " is a symbolic link; it was left untouched";
        case JobOpenFailure::None:
        case JobOpenFailure::Document:
        case JobOpenFailure::Collector: break;
    }
    return "the document could not be opened";
}

}  // namespace

BatchWorker::BatchWorker(BatchHost& host, BatchSettings settings) : host_(host), settings_(std::move(settings)) {}

BatchEnd BatchWorker::run() {
    // The rows of the batch are those listed now, in their order; each is read again at its turn,
    // so a row removed meanwhile is skipped and a row edited meanwhile converts with its new options.
    const std::vector<int> tasks = host_.taskIds();
    for (const int taskId : tasks) {
        const std::optional<BatchRowInput> input = host_.readTask(taskId);
        if (!input) continue;  // removed before its turn
        std::vector<int> pages;
        if (parsePageRange(input->pageRange, input->pageCount, pages) != kPageRangeAccepted) {
            // The option panel already shows why; the row keeps its status.
            host_.log("Skipped " + input->sourcePath + ": page range \"" + input->pageRange + "\" rejected");
            continue;
        }
        switch (convertRow(*input, pages)) {
            case RowEnd::Finished:
            case RowEnd::Removed: break;
            case RowEnd::Cancelled: return BatchEnd::Cancelled;
            case RowEnd::Exited: return BatchEnd::Exited;
        }
    }
    return BatchEnd::Completed;
}

BatchWorker::RowEnd BatchWorker::convertRow(const BatchRowInput& input, const std::vector<int>& pages) {
    host_.setStatus(input.taskId, BatchRowStatus::Converting);
    host_.rowStarted(input.taskId);
    KSString password = ks(host_.password(input.taskId));
    password.markSecret();  // never shown by the trace

    ConversionJob job;
    if (job.open(ks(input.sourcePath), static_cast<int>(pages.size()), ks(settings_.configFile),
                 ks(settings_.outputFolder), password) < 0) {
        // Nothing can be converted; the row must not claim success.
        host_.setStatus(input.taskId, BatchRowStatus::Failed);
        host_.log("Failed to convert " + input.sourcePath + ": " + openFailureReason(job));
        if (host_.takeRemovedTask(input.taskId)) return RowEnd::Removed;
        return RowEnd::Finished;
    }

    int slide = 0;
    for (const int page : pages) {
        if (host_.exitRequested()) {
            const KSString path = job.finish();
            host_.log("Exit during the conversion of " + input.sourcePath + "; package with " +
                      std::to_string(slide) + " slide(s): " + (path.isEmpty() ? "not written" : path.c_str()));
            return RowEnd::Exited;
        }
        if (host_.cancelRequested()) {
            host_.setStatus(input.taskId, BatchRowStatus::Ready);
            host_.log("Conversion of " + input.sourcePath + " cancelled after " + std::to_string(slide) + " page(s)");
            return RowEnd::Cancelled;
        }
        if (host_.takeRemovedTask(input.taskId)) {
            finishRemoved(job, input);
            return RowEnd::Removed;
        }
        host_.setIndicator(input.taskId, indicatorText(page, input.pageCount));
        job.setPageNumber(page);
        job.setSlideNumber(++slide);
        job.renderPage();
        job.processPage();
        job.clearPage();
    }

    // Removed during its last page: the package is still written, but the row is gone.
    if (host_.takeRemovedTask(input.taskId)) {
        finishRemoved(job, input);
        return RowEnd::Removed;
    }
    const KSString path = job.finish();
    const std::string packagePath = path.c_str();
    if (packagePath.empty()) {
        host_.setStatus(input.taskId, BatchRowStatus::Failed);
        host_.log("Failed to convert " + input.sourcePath + ": the package could not be written in " +
                  job.basePath().c_str());
        return RowEnd::Finished;
    }
    host_.announceConverted(packagePath);
    host_.setStatus(input.taskId, BatchRowStatus::Success);
    host_.setConvertedPath(input.taskId, packagePath);
    host_.log("Converted " + input.sourcePath + " to " + packagePath);
    return RowEnd::Finished;
}

void BatchWorker::finishRemoved(ConversionJob& job, const BatchRowInput& input) {
    const KSString path = job.finish();
    if (path.isEmpty()) {
        host_.log("Removed while converting: " + input.sourcePath + "; the package could not be written");
        return;
    }
    host_.announceConverted(path.c_str());
    host_.log("Removed while converting: " + input.sourcePath + "; pages done so far written to " + path.c_str());
}

}  // namespace tessaly
