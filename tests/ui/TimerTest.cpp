/*
 * Runs Timer against real GLib timeouts. Ticks arrive only while pumpFor iterates the default main
 * context on the test thread, so a test starts a timer, pumps for a while and then reads its
 * counter.
 */
#include <gtest/gtest.h>
#include <glib.h>

#include <chrono>
#include <thread>

#include "ui/Timer.h"

namespace {

using tessaly::ui::Timer;

// Runs this thread's GLib main loop for a while.
void pumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The iteration polls instead of blocking, because a blocking one could wait past the end once
    // no source is left.
    while (std::chrono::steady_clock::now() < end)
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(Timer, RepeatsUntilTheCallbackSaysStop) {
    Timer timer;
    int ticks = 0;
    // Returning true asks for another tick: ticks 1 and 2 return true, tick 3 returns 3 < 3, which
    // is false, and ends the timer.
    timer.start(5, [&] { return ++ticks < 3; });
    pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isRunning());
}

TEST(Timer, StopAndDestructionEndTheTicks) {
    int ticks = 0;
    {
        Timer timer;
        timer.start(5, [&] { return ++ticks, true; });
        EXPECT_TRUE(timer.isRunning());
        pumpFor(std::chrono::milliseconds(50));
        timer.stop();
        const int stoppedAt = ticks;
        EXPECT_GT(stoppedAt, 0);
        pumpFor(std::chrono::milliseconds(30));
        EXPECT_EQ(ticks, stoppedAt);
        // Started again without a stop, so the destructor has to end this one.
        timer.start(5, [&] { return ++ticks, true; });
    }
    const int destroyedAt = ticks;
    pumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks, destroyedAt);  // the source went with the timer: no call into a dead object
}

}  // namespace
