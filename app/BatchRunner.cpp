/*
 * Turns presses of one button into the start or the cancelling of a batch and animates the status
 * icon of the row being converted. onConvertButton picks the role from ConverterIdle. startBatch
 * joins the previous threads, resets the flags and gives the worker thread its settings; runWorker
 * then drives the conversion through ListBatchHost, which maps the batch's calls to list access,
 * messages, flag reads and log lines. The first started row also starts the tick thread. The
 * worker sets ConverterIdle back to 1 as its last step, which ends the ticking and allows the next
 * batch.
 */
#include "app/BatchRunner.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "app/model/AppLog.h"
#include "app/CDlg_Main.h"
#include "app/CDlg_Option.h"
#include "app/CDlg_StatusBar.h"
#include "app/CSkinListCtrl.h"
#include "app/FileListAccess.h"
#include "app/Messages.h"
#include "app/model/OptionRules.h"
#include "convert/BatchWorker.h"
#include "convert/CoreData.h"

using namespace tessaly::ui;

namespace {

constexpr int kAnimationTickMilliseconds = 50;  // one status-icon frame per tick

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// advanceAnimation finds the rows to animate by this text, so the one for Converting must contain
// "converting" in some letter case.
std::string_view statusText(tessaly::BatchRowStatus status) {
    switch (status) {
        case tessaly::BatchRowStatus::Converting: return row_text::kConverting;
        case tessaly::BatchRowStatus::Success: return row_text::kSuccess;
        case tessaly::BatchRowStatus::Ready: return row_text::kReady;
        case tessaly::BatchRowStatus::Failed: return row_text::kFailed;
    }
    // Reached only by a value that matches no case above; such a row reads as ready.
    return row_text::kReady;
}

// The worker's view of the file list and the main window's batch flags.
class ListBatchHost : public tessaly::BatchHost {
public:
    ListBatchHost(CDlg_Main& main, BatchRunner& runner, TargetId statusBar)
        : main_(main), runner_(runner), list_(main.list().messageTarget()), statusBar_(statusBar) {}

    std::vector<int> taskIds() override { return list_.taskIds(); }
    std::optional<tessaly::BatchRowInput> readTask(int taskId) override {
        // The row is looked up by task id on every call, because rows can be removed while the
        // batch runs; a task without a row gives nullopt.
        const std::optional<ListRowColumns> row = list_.rowForTask(taskId);
        if (!row) return std::nullopt;
        const auto& columns = *row;
        return tessaly::BatchRowInput{columns[list_column::kFile],
                                      option_rules::columnInteger(columns[list_column::kPageCount]),
                                      columns[list_column::kPageRange], taskId};
    }
    std::string password(int taskId) override {
        const std::optional<ListRowColumns> row = list_.rowForTask(taskId);
        // A row that has gone gives the same empty string as a row without a password.
        return row ? (*row)[list_column::kPassword] : std::string();
    }
    void setStatus(int taskId, tessaly::BatchRowStatus status) override {
        list_.setTextForTask(taskId, list_column::kStatus, std::string(statusText(status)));
        list_.repaint();
    }
    void setIndicator(int taskId, const std::string& indicator) override {
        list_.setTextForTask(taskId, list_column::kIndicator, indicator);
        list_.repaint();
    }
    void setConvertedPath(int taskId, const std::string& path) override {
        list_.setTextForTask(taskId, list_column::kFileDst, path);
        list_.repaint();
    }
    void rowStarted(int) override { runner_.startAnimation(); }
    void announceConverted(const std::string& packagePath) override {
        MessageQueue::shared().send(statusBar_, Message{WM_OPEN_CONVERTED, 0, 0, packagePath});
    }
    void log(const std::string& message) override { logConversion(message); }
    bool exitRequested() override { return main_.Batch.ExitRequested.load() == 1; }
    bool cancelRequested() override { return main_.Batch.CancelRequested.load() == 1; }
    bool takeRemovedTask(int taskId) override { return main_.RemovedTasks.take(taskId); }

private:
    CDlg_Main& main_;
    BatchRunner& runner_;
    FileListAccess list_;
    TargetId statusBar_;
};

}  // namespace

BatchRunner::BatchRunner(CDlg_Main& main) : main_(main) {}

BatchRunner::~BatchRunner() {
    // The window closes only while no batch runs; should it go away earlier, the worker stops
    // before its next page.
    main_.Batch.ExitRequested = 1;
    joinThreads();
}

void BatchRunner::joinThreads() {
    // The worker goes first because it is the thread that assigns animation_; once it has ended,
    // the second test cannot miss a thread started late. Both tests are needed, since joining a
    // thread that never started or was already joined throws.
    if (worker_.joinable()) worker_.join();
    if (animation_.joinable()) animation_.join();
}

void BatchRunner::onConvertButton() {
    const std::string outputFolder = main_.option().outputDirectoryForBatch();
    if (main_.Batch.ConverterIdle.load() == 1) {
        startBatch(outputFolder);
        return;
    }
    // The button changes back at once, but ConverterIdle stays 0 until the worker ends, so another
    // press before that only repeats the request.
    showConvertImages();
    main_.Batch.CancelRequested = 1;
    logConversion("Cancel requested; the batch stops before its next page");
}

void BatchRunner::startBatch(const std::string& outputFolder) {
    // The previous batch's threads have ended or are about to (they stop once idle is seen).
    joinThreads();
    showCancelImages();
    // Cleared only after the old worker is joined; a 1 left by a cancelled batch would otherwise
    // stop the new one as well.
    main_.Batch.CancelRequested = 0;
    // Marked busy here rather than on the worker thread, so a second press can never start a second worker.
    main_.Batch.ConverterIdle = 0;
    animationCounter_ = 0;
    // The preferences as they are now hold for the whole batch; a change during it counts from the next.
    tessaly::BatchSettings settings;
    settings.outputFolder = outputFolder;
    settings.ocr = {main_.Settings.RecogniseScannedPages, main_.Settings.RecognitionLanguages};
    settings.tables = main_.Settings.MakeTables;
    logConversion("Batch started; output folder " + outputFolder + "; scanned pages " +
                  (settings.ocr.enabled ? "recognised in " + settings.ocr.languages : std::string("left as pictures")) +
                  "; tables " + (settings.tables ? "made" : "left as text boxes and rules"));
    // The lambda holds its own copy of the settings, as the local one ends with this function.
    // Assigning to a thread that is still joinable would end the program, hence the join at the
    // top.
    worker_ = std::thread([this, settings] { runWorker(settings); });
}

void BatchRunner::runWorker(tessaly::BatchSettings settings) {
    settings.configFile = tessaly::coreConfigurationFile();
    ListBatchHost host(main_, *this, main_.statusBar().targetId());
    // Declared after the host it uses, so it is destroyed before it.
    tessaly::BatchWorker worker(host, std::move(settings));
    const tessaly::BatchEnd end = worker.run();
    logConversion(end == tessaly::BatchEnd::Completed   ? "Batch finished"
                  : end == tessaly::BatchEnd::Cancelled ? "Batch cancelled"
                                                        : "Batch stopped for the exit");
    // The button is back to "Convert" before the batch counts as idle, so a press in between cannot
    // have its cancel image taken away.
    MessageQueue::shared().send(targetId(), Message{WM_BATCH_ENDED, 0, 0, {}});
    // From here a press starts a new batch. The join it makes is short: the worker has nothing
    // left to do and the animation thread has at most about one tick to finish.
    main_.Batch.ConverterIdle = 1;
}

void BatchRunner::startAnimation() {
    // A thread stays joinable after its function has returned, until joinThreads runs, so later
    // rows of the same batch find it taken and start no second one.
    if (!animation_.joinable()) animation_ = std::thread([this] { runAnimation(); });
}

void BatchRunner::runAnimation() {
    const TargetId self = targetId();
    BatchFlags& flags = main_.Batch;
    // The batch may already be over by the time this thread first runs; then no tick is posted.
    if (flags.ConverterIdle.load() == 1) return;
    while (flags.ExitRequested.load() != 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kAnimationTickMilliseconds));
        MessageQueue::shared().post(self, Message{WM_ANIMATION_TICK, 0, 0, {}});
        // Tested after the post, so one tick can follow the end of the batch: if idle is set 10 ms
        // into a sleep, a last tick goes out 40 ms later. It changes nothing when no row is
        // converting.
        if (flags.ConverterIdle.load() == 1) break;
    }
}

void BatchRunner::advanceAnimation() {
    CSkinListCtrl& list = main_.list();
    const FileListModel& model = list.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (lowerCase(model.text(row, list_column::kStatus)).find("converting") == std::string::npos) continue;
        // The frame is stored before the repaint that shows it. The remainder wraps the counter,
        // so the frame after the last one is 0 again.
        main_.Batch.AnimationFrame = animationCounter_ % CSkinListCtrl::kAnimationFrames;
        ++animationCounter_;
        list.repaintStatusIcon(row);
    }
}

void BatchRunner::showConvertImages() {
    ImageButton& button = main_.statusBar().convertButton();
    button.setStateImages(main_.res("Status/Convert/normal.png"), main_.res("Status/Convert/hover.png"),
                          main_.res("Status/Convert/down.png"));
    button.invalidate();
}

void BatchRunner::showCancelImages() {
    ImageButton& button = main_.statusBar().convertButton();
    const std::string cancel = main_.res("Status/Convert/cancel.png");
    button.setStateImages(cancel, cancel, cancel);
    button.invalidate();
}

std::intptr_t BatchRunner::handleMessage(const Message& message) {
    switch (message.id) {
        case WM_BATCH_ENDED: showConvertImages(); return 1;
        case WM_ANIMATION_TICK: advanceAnimation(); return 1;
        default: return 0;
    }
}
