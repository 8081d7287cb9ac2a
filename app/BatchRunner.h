#pragma once
// The window side of a conversion batch: the convert button's two roles (start, cancel), the worker
// thread running BatchWorker over the file list, and the status animation of the converting row.
// A batch recognises scanned pages and makes tables as the preferences say when it starts.
//
// The worker reaches the list only through FileListAccess (messages sent to the user-interface
// thread). One animation thread runs per batch: it ticks every 50 ms and the user-interface thread
// advances the frame of each converting row, so the animation never waits on the window and the
// frame counter has a single writer.

#include <cstdint>
#include <string>
#include <thread>

#include "ui/MessageQueue.h"

class CDlg_Main;
namespace tessaly {
struct BatchSettings;
}

class BatchRunner : public tessaly::ui::MessageTarget {
public:
    explicit BatchRunner(CDlg_Main& main);
    ~BatchRunner() override;

    // The convert button: takes the output folder from the option panel, then starts a batch when
    // none runs, or asks the running batch to stop before its next page.
    void onConvertButton();

    // Starts the animation thread unless this batch has one already (worker thread).
    void startAnimation();

    std::intptr_t handleMessage(const tessaly::ui::Message& message) override;

private:
    void startBatch(const std::string& outputFolder);
    // Converts the list with `settings`, whose resource configuration the worker thread fills in.
    void runWorker(tessaly::BatchSettings settings);
    void runAnimation();
    void advanceAnimation();
    void showConvertImages();
    void showCancelImages();
    void joinThreads();

    CDlg_Main& main_;
    std::thread worker_;
    std::thread animation_;     // started by the worker thread, joined once the batch is idle
    int animationCounter_ = 0;  // user-interface thread only
};
