#pragma once
// Helpers of the window program's display tests: a private virtual X display (Xvfb) per test
// process, child processes with their own environment, xdotool, and screenshots.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::testing {

using Milliseconds = std::chrono::milliseconds;

// Starts Xvfb on a free display number (asked of Xvfb itself with -displayfd) and points DISPLAY at it.
class VirtualDisplay {
public:
    ~VirtualDisplay();
    bool start();
    void stop();
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (looked up in PATH) with exactly the environment given ("NAME=value"); its
    // standard error goes to `errorFile` when one is named.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& errorFile = {});
    // The exit code once the process ended within the time, else nothing. A signal gives 128 + signal.
    std::optional<int> waitForExit(Milliseconds timeout);
    bool running();
    void terminate();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// The current environment with the given variables replaced ("NAME=value") or removed ("NAME").
std::vector<std::string> environmentWith(const std::vector<std::string>& changes);

// Runs a tool to its end and returns its standard output ("" when it failed).
std::string runTool(const std::vector<std::string>& argv);

// Polls `condition` every few milliseconds until it holds or the time is up.
template <class Condition>
bool waitUntil(Condition condition, Milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        struct timespec pause {0, 20'000'000};  // 20 ms between looks
        nanosleep(&pause, nullptr);
    }
}

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// xdotool: visible windows whose title is exactly `title`.
std::vector<unsigned long> findVisibleWindows(const std::string& title);
std::optional<WindowGeometry> windowGeometry(unsigned long window);
// Clicks the left button at (x, y) inside the window.
void clickInWindow(unsigned long window, int x, int y);
void pressKeyInWindow(unsigned long window, const std::string& key);

// Saves the window's pixels as a PNG file; false when it could not be read or written.
bool screenshotWindow(unsigned long window, const std::string& pngPath);
// The colour of one pixel of the window, as 0xRRGGBB.
std::optional<unsigned> windowPixel(unsigned long window, int x, int y);
// The root window of the display (the whole screen).
unsigned long rootWindow();
// The colour of one pixel of the screen (what is visible there, whichever window shows it).
std::optional<unsigned> screenPixel(int x, int y);
// The colours of a rectangle of the window, row by row (empty when it could not be read).
std::vector<unsigned> windowRegion(unsigned long window, const WindowGeometry& area);

// Creates a plain window at the given place on the display, mapped on top of the others.
class CoveringWindow {
public:
    explicit CoveringWindow(const WindowGeometry& place);
    ~CoveringWindow();
    unsigned long id() const { return window_; }

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

// True when window `upper` lies above window `lower` in the stacking order of the root's children.
bool isStackedAbove(unsigned long upper, unsigned long lower);

}  // namespace tessaly::testing
