#pragma once
// The batch worker's loop: converts the rows of a file list one after the other, page by page, and
// reports progress and results back. It knows nothing of windows: the rows, the stop requests and
// the announcements come through BatchHost, so the window program adapts it to its list control and
// tests drive it with a plain row model.

#include <optional>
#include <string>
#include <vector>

#include "convert/ConversionJob.h"

namespace tessaly {

struct ConversionResult;

// What a row shows about its conversion.
enum class BatchRowStatus {
    Converting,  // the row's pages are being converted
    Success,     // the package was written
    Ready,       // the batch was cancelled during the row
    Failed,      // the document did not open or the package could not be written
};

// One row as the worker reads it at the start of its conversion (its turn).
struct BatchRowInput {
    std::string sourcePath;  // the path to convert
    int pageCount = 0;       // the document's page count (0 when unknown)
    std::string pageRange;   // "All Pages", a range, or a rejected text such as "Error Page!"
    int taskId = 0;          // unique per row for the whole run
};

// The worker's view of the list and the window. Rows are named by their task id, never by their
// index: the user may remove or edit rows while the batch runs, and a row must only ever get its
// own options, status and results.
class BatchHost {
public:
    virtual ~BatchHost() = default;

    // The task ids of the rows listed now, in list order: the batch's rows, asked once at its start.
    virtual std::vector<int> taskIds() = 0;
    // The row with this task id as it is now, or nothing when it was removed.
    virtual std::optional<BatchRowInput> readTask(int taskId) = 0;
    // The password typed for the row ("" for none or when the row is gone).
    virtual std::string password(int taskId) = 0;

    virtual void setStatus(int taskId, BatchRowStatus status) = 0;
    // "page/count" while the row converts.
    virtual void setIndicator(int taskId, const std::string& indicator) = 0;
    virtual void setConvertedPath(int taskId, const std::string& path) = 0;

    // A row begins converting (the window starts its status animation).
    virtual void rowStarted(int taskId) = 0;
    // A package was written (also for a row removed while it converted).
    virtual void announceConverted(const std::string& packagePath) = 0;
    virtual void log(const std::string& message) = 0;

    // Polled before each page.
    virtual bool exitRequested() = 0;
    virtual bool cancelRequested() = 0;
    // True (and the id forgotten) when the row with this task id was removed while converting.
    virtual bool takeRemovedTask(int taskId) = 0;
};

// What every row of one batch is converted with, taken when the batch starts.
struct BatchSettings {
    std::string configFile;    // the PDF core's resource configuration
    std::string outputFolder;  // where each row's package folder is made
    OcrSettings ocr;           // text recognition of scanned pages
    bool tables = true;        // false: tables stay text boxes and rules instead of PowerPoint tables
};

// How a batch ended.
enum class BatchEnd {
    Completed,  // every row was handled
    Cancelled,  // cancelled before a page; the row shows "Ready!" and no package was written
    Exited,     // the program is closing; the row's package holds the pages converted so far
};

class BatchWorker {
public:
    BatchWorker(BatchHost& host, BatchSettings settings);

    // Converts the rows listed now, in order, skipping those removed before their turn. Runs on
    // the worker thread.
    BatchEnd run();

private:
    enum class RowEnd { Finished, Removed, Cancelled, Exited };

    RowEnd convertRow(const BatchRowInput& input, const std::vector<int>& pages);
    // Announces and logs the package of a removed row (written with the pages done so far).
    void announceRemoved(const ConversionResult& result, const BatchRowInput& input);

    BatchHost& host_;
    BatchSettings settings_;
};

}  // namespace tessaly
