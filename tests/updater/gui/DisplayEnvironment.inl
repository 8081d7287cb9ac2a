#pragma once
#include <gtk/gtk.h>

#include <chrono>
#include <thread>

namespace tessaly::updater::testing {

template <class Condition>
bool pumpUntil(Condition condition, int limitMilliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
    for (;;) {
        while (g_main_context_iteration(nullptr, FALSE)) {}
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace tessaly::updater::testing
