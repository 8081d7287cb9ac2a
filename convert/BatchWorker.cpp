#include "convert/BatchWorker.h"

#include <cstdio>
#include <utility>

#include "convert/DocumentConversion.h"
#include "convert/PageRange.h"

namespace tessaly {

namespace {

std::string indicatorText(int page, int pageCount) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page, pageCount);
    return text;
}

// The log's reason for a job that did not open.
std::string openFailureReason(const ConversionResult& result) {
    switch (result.openFailure) {
        case JobOpenFailure::NotPlainFile: return "it is not a regular file";
        case JobOpenFailure::LinkedFolder:
            return "the working folder " + result.linkedFolder + " is a symbolic link; it was left untouched";
        case JobOpenFailure::BadName:
        case JobOpenFailure::Folder: return result.problem;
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

    // Before each page the host may ask to exit (the package is written with the slides so far),
    // to cancel (no package) or may have removed the row (the package is still written).
    RowEnd stop = RowEnd::Finished;
    ConversionHooks hooks;
    hooks.beforePage = [&](int page, int) {
        if (host_.exitRequested()) {
            stop = RowEnd::Exited;
            return PageTurn::FinishNow;
        }
        if (host_.cancelRequested()) {
            stop = RowEnd::Cancelled;
            return PageTurn::Abandon;
        }
        if (host_.takeRemovedTask(input.taskId)) {
            stop = RowEnd::Removed;
            return PageTurn::FinishNow;
        }
        host_.setIndicator(input.taskId, indicatorText(page, input.pageCount));
        return PageTurn::Convert;
    };
    ConversionRequest request;
    request.sourcePath = input.sourcePath;
    request.pages = pages;
    request.outputRoot = settings_.outputFolder;
    request.configFile = settings_.configFile;
    request.password = host_.password(input.taskId);
    request.ocr = settings_.ocr;
    request.tables = settings_.tables;
    const ConversionResult result = convertDocument(request, hooks);

    if (result.failure == ConversionFailure::Open) {
        // Nothing can be converted; the row must not claim success.
        host_.setStatus(input.taskId, BatchRowStatus::Failed);
        host_.log("Failed to convert " + input.sourcePath + ": " + openFailureReason(result));
        if (host_.takeRemovedTask(input.taskId)) return RowEnd::Removed;
        return RowEnd::Finished;
    }
    switch (stop) {
        case RowEnd::Exited:
            host_.log("Exit during the conversion of " + input.sourcePath + "; package with " +
                      std::to_string(result.pages) +
                      " slide(s): " + (result.packagePath.empty() ? "not written" : result.packagePath));
            return RowEnd::Exited;
        case RowEnd::Cancelled:
            host_.setStatus(input.taskId, BatchRowStatus::Ready);
            host_.log("Conversion of " + input.sourcePath + " cancelled after " + std::to_string(result.pages) +
                      " page(s)");
            return RowEnd::Cancelled;
        case RowEnd::Removed:
        case RowEnd::Finished: break;
    }
    // Removed before a page or during the last one: the package is still written, but the row is gone.
    if (stop == RowEnd::Removed || host_.takeRemovedTask(input.taskId)) {
        announceRemoved(result, input);
        return RowEnd::Removed;
    }
    if (result.packagePath.empty()) {
        host_.setStatus(input.taskId, BatchRowStatus::Failed);
        host_.log("Failed to convert " + input.sourcePath + ": the package could not be written in " + result.basePath +
                  (result.problem.empty() ? "" : " (cannot write " + result.problem + ")"));
        return RowEnd::Finished;
    }
    host_.announceConverted(result.packagePath);
    host_.setStatus(input.taskId, BatchRowStatus::Success);
    host_.setConvertedPath(input.taskId, result.packagePath);
    host_.log("Converted " + input.sourcePath + " to " + result.packagePath);
    return RowEnd::Finished;
}

void BatchWorker::announceRemoved(const ConversionResult& result, const BatchRowInput& input) {
    if (result.packagePath.empty()) {
        host_.log("Removed while converting: " + input.sourcePath + "; the package could not be written");
        return;
    }
    host_.announceConverted(result.packagePath);
    host_.log("Removed while converting: " + input.sourcePath + "; pages done so far written to " + result.packagePath);
}

}  // namespace tessaly
