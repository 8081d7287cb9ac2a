#pragma once
// State shared between the window and the batch worker thread: the flags the worker polls and the
// task ids of rows removed while they were being converted. Every member is safe to use from any
// thread.

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

struct BatchFlags {
    std::atomic<int> ConverterIdle{1};          // 1 while no batch runs
    std::atomic<int> CancelRequested{0};        // the convert button was pressed during a batch
    std::atomic<int> ExitRequested{0};          // the user confirmed closing during a batch
    std::atomic<bool> OpenAfterConvert{false};  // open each converted file
    // Frame (0..6) of the status animation drawn on converting rows; advanced by the animation thread.
    std::atomic<int> AnimationFrame{0};
};

class RemovedTaskIds {
public:
    void add(int taskId) {
        std::lock_guard lock(mutex_);
        ids_.push_back(taskId);
    }
    // True (and the id removed) when the id was recorded.
    bool take(int taskId) {
        std::lock_guard lock(mutex_);
        const auto it = std::find(ids_.begin(), ids_.end(), taskId);
        if (it == ids_.end()) return false;
        ids_.erase(it);
        return true;
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return ids_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> ids_;
};
