/*
 * Starts a private X server and test programs as child processes, drives windows through xdotool
 * and reads their pixels through Xlib. VirtualDisplay::start() puts the new display's name in
 * DISPLAY, which the Xlib helpers and the spawned xdotool both use to find the server, so a
 * display must be up before any window helper is called. The query helpers each open a connection
 * and close it again, while CoveringWindow keeps its own for as long as its window lives. A failed
 * xdotool run yields empty text, which the callers turn into an empty list or no value.
 */
#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace tessaly::testing {

namespace {

// Longest wait for Xvfb to report its display number.
constexpr Milliseconds kXvfbStartTimeout{15000};

// Builds the null-terminated array that the spawn calls expect. The pointers borrow the strings'
// own buffers, so `strings` must outlive the result and stay unchanged.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (const std::string& s : strings) result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

// Opens the display named by DISPLAY for one query; closed by the caller.
Display* openDisplay() { return XOpenDisplay(nullptr); }

}  // namespace

VirtualDisplay::~VirtualDisplay() { stop(); }

// Xvfb picks a free number and writes it to the pipe followed by a newline; the loop collects the
// digits until then. DISPLAY changes for this whole process and so for children given its
// environment.
bool VirtualDisplay::start() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    // The child inherits the write end under the same descriptor number, so that number can be
    // passed as text.
    const std::string fdText = std::to_string(pipeFds[1]);
    const std::vector<std::string> argv = {"Xvfb", "-displayfd", fdText, "-screen", "0", "1280x900x24",
                                           "-nolisten", "tcp", "-noreset"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto args = pointers(argv);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent has closed its write end by now, so the read loop can see end of file if Xvfb
    // exits early.
    if (spawned != 0) {
        ::close(pipeFds[0]);
        // Keeps stop() from signalling a process that was never started.
        pid_ = -1;
        return false;
    }
    std::string number;
    // The read end is made non-blocking because a blocking read would wait past this deadline.
    const auto deadline = std::chrono::steady_clock::now() + kXvfbStartTimeout;
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < deadline) {
        char c;
        const ssize_t n = ::read(pipeFds[0], &c, 1);
        if (n == 1) {
            if (c == '\n') break;
            number += c;
        } else if (n == 0) {
            break;
        } else {
            // Nothing to read yet: pause 10 ms rather than spin.
            struct timespec pause {0, 10'000'000};
            nanosleep(&pause, nullptr);
        }
    }
    ::close(pipeFds[0]);
    // Xvfb ended or the time ran out without a single digit, so whatever is left of it is stopped.
    if (number.empty()) {
        stop();
        return false;
    }
    // The text "99" gives the display name ":99".
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
    return true;
}

// Waits until Xvfb has really ended, which also reaps it. Resetting pid_ makes a second call
// harmless, such as the destructor's after an explicit stop.
void VirtualDisplay::stop() {
    // kill() treats 0 and -1 as groups of processes, so only a real process id may get past here.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

ChildProcess::~ChildProcess() { terminate(); }

// `argv` must hold at least the program name. The pointer arrays borrow from both arguments, which
// is enough because they are needed only during the spawn call.
bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const std::string& errorFile) {
    auto args = pointers(argv);
    auto env = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool started = posix_spawnp(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

// Polls through waitUntil(), so the process is checked at least once even with a zero timeout.
// Exit status 3 gives 3, and an end by SIGTERM (15) gives 128 + 15 = 143. The code can be fetched
// only once: reaping clears pid_, and later calls return nothing.
std::optional<int> ChildProcess::waitForExit(Milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    std::optional<int> code;
    waitUntil(
        [&] {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child still runs, which means another
            // round of polling.
            if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
            return true;
        },
        timeout);
    return code;
}

// Finding the process ended reaps it and drops its status, so a waitForExit() afterwards can no
// longer give the exit code.
bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::terminate() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // A successful wait has already cleared pid_. Otherwise SIGKILL follows, which a process
    // cannot catch, so the blocking waitpid can be relied on to return.
    if (!waitForExit(Milliseconds(5000))) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

// First copies the inherited entries that no change names, then appends the new values. With
// changes {"LANG=C", "HOME"}, the old LANG and HOME are dropped and only "LANG=C" is added.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    // Without a '=', find() gives npos and substr() keeps the whole text, so a bare "HOME" matches
    // "HOME=/x".
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& change : changes) replaced = replaced || nameOf(change) == nameOf(text);
        if (!replaced) result.push_back(text);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos) result.push_back(change);
    return result;
}

// An empty result can mean a failed pipe, spawn or tool, or a tool that succeeded and printed
// nothing.
std::string runTool(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto args = pointers(argv);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's write end had to be closed first, or the read loop would never reach end of
    // file.
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
        // Waiting comes after reading: a tool with more output than the pipe holds would block on
        // writing and never exit.
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) output.clear();
    }
    ::close(pipeFds[0]);
    return output;
}

std::vector<unsigned long> findVisibleWindows(const std::string& title) {
    std::vector<unsigned long> windows;
    // The anchors make the pattern cover the whole title, so "Open" does not find "Open file".
    std::istringstream lines(runTool({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) windows.push_back(std::stoul(line));
    return windows;
}

// Parses lines such as "WIDTH=640" and skips those without '='. WIDTH serves as the sign that a
// geometry was printed at all.
std::optional<WindowGeometry> windowGeometry(unsigned long window) {
    std::istringstream lines(runTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}));
    WindowGeometry geometry;
    bool any = false;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X") geometry.x = value;
        if (key == "Y") geometry.y = value;
        if (key == "WIDTH") geometry.width = value, any = true;
        if (key == "HEIGHT") geometry.height = value;
    }
    if (!any) return std::nullopt;
    return geometry;
}

void clickInWindow(unsigned long window, int x, int y) {
    runTool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
             "click", "1"});
}

// The second call names no window, because the key press may just have closed it.
void pressKeyInWindow(unsigned long window, const std::string& key) {
    runTool({"xdotool", "key", "--window", std::to_string(window), key});
    // When the key closes its window, xdotool may fail to deliver the release and the key would stay
    // down for the rest of the display's life (auto-repeating into every later keyboard grab).
    runTool({"xdotool", "keyup", key});
}

namespace {

// Sets `width` and `height` only when the attributes could be read. The caller must free the image
// with XDestroyImage.
XImage* grab(Display* display, unsigned long window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return nullptr;
    width = attributes.width;
    height = attributes.height;
    return XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
}

}  // namespace

bool screenshotWindow(unsigned long window, const std::string& pngPath) {
    Display* display = openDisplay();
    if (!display) return false;
    int width = 0, height = 0;
    XImage* image = grab(display, window, width, height);
    bool ok = false;
    if (image) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        unsigned char* data = cairo_image_surface_get_data(surface);
        // The stride is in bytes and may exceed width * 4, so rows are found by byte offset before
        // the cast to 32-bit pixels.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                reinterpret_cast<uint32_t*>(data + y * stride)[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff);
        // Cairo must be told that its pixels were written directly.
        cairo_surface_mark_dirty(surface);
        ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return ok;
}

std::optional<unsigned> windowPixel(unsigned long window, int x, int y) {
    Display* display = openDisplay();
    if (!display) return std::nullopt;
    // The image is a single pixel, so it is read back at (0, 0) whatever x and y were.
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    std::optional<unsigned> pixel;
    if (image) {
        pixel = static_cast<unsigned>(XGetPixel(image, 0, 0) & 0xffffff);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixel;
}

unsigned long rootWindow() {
    Display* display = openDisplay();
    if (!display) return 0;
    const unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

std::optional<unsigned> screenPixel(int x, int y) { return windowPixel(rootWindow(), x, y); }

// Pixel (x, y) of the area ends up at index y * width + x; with width 10, (3, 2) is at 23.
std::vector<unsigned> windowRegion(unsigned long window, const WindowGeometry& area) {
    std::vector<unsigned> pixels;
    Display* display = openDisplay();
    if (!display) return pixels;
    XImage* image = XGetImage(display, window, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image) {
        pixels.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) pixels.push_back(static_cast<unsigned>(XGetPixel(image, x, y) & 0xffffff));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

CoveringWindow::CoveringWindow(const WindowGeometry& place) {
    Display* display = openDisplay();
    // Stored even when null, which the destructor checks. The connection stays open because
    // closing it would make the server destroy the window.
    display_ = display;
    if (!display) return;
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), place.x, place.y,
                                  static_cast<unsigned>(place.width), static_cast<unsigned>(place.height), 0, 0, 0);
    XMapRaised(display, window_);
    // Xlib only queues the requests above; this sends them and waits until the server has handled
    // them, so other connections find the window there.
    XSync(display, False);
}

CoveringWindow::~CoveringWindow() {
    auto* display = static_cast<Display*>(display_);
    if (!display) return;
    if (window_) XDestroyWindow(display, window_);
    XCloseDisplay(display);
}

// Compares positions in the root's child list. For children {7, 5, 9}, 9 is above 7 because 2 > 0.
// A window that is not a direct child of the root keeps index -1 and makes the answer false.
bool isStackedAbove(unsigned long upper, unsigned long lower) {
    Display* display = openDisplay();
    if (!display) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    int upperIndex = -1, lowerIndex = -1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {  // bottom to top
            if (children[i] == upper) upperIndex = static_cast<int>(i);
            if (children[i] == lower) lowerIndex = static_cast<int>(i);
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return upperIndex >= 0 && lowerIndex >= 0 && upperIndex > lowerIndex;
}

}  // namespace tessaly::testing
