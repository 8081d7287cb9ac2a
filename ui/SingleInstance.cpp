/*
 * Keeps a program to one instance with a file lock and lets a later start bring the first one's
 * window forward. InstanceLock decides who is first; the holder marks its window through
 * setInstanceProperty(), and the other process calls raiseInstanceWindow() with the same name,
 * which becomes the same X11 atom in both. The lock works through the file system and the search
 * through the X server, so the two processes share no other state.
 */
#include "ui/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace tessaly::ui {

namespace {

// How often a second instance looks again for the first instance's window while it starts up.
constexpr int kRaisePollMilliseconds = 50;
// _NET_ACTIVE_WINDOW source indication: a pager or taskbar, which window managers obey without
// focus-stealing checks (the user asked for the program).
constexpr long kActivationFromPager = 2;

// Returns null without a default display or when GDK runs on another backend such as Wayland; the
// Xlib calls here need a real X11 connection.
Display* defaultXDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

bool hasProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Asks for one 32-bit unit of any type, since only existence matters. A missing property still
    // gives Success, but with type None, hence the double test below.
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format,
                                          &count, &remaining, &data);
    if (data) XFree(data);
    return status == Success && type != None;
}

bool isIconic(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    // Xlib hands format 32 data back as an array of C long, even where long has 64 bits, so the
    // state is read as data[0] of that type.
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &remaining, &data) ==
            Success &&
        data && format == 32 && count >= 1)
        iconic = reinterpret_cast<long*>(data)[0] == IconicState;
    if (data) XFree(data);
    return iconic;
}

// The topmost window carrying the property: each child of the root from the top down, then (for
// window-manager frames) each of its children.
Window findMarkedWindow(Display* display, Atom property) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return None;
    Window found = None;
    // XQueryTree lists children from bottom to top, so the index runs down: with 3 children it
    // visits 2, 1, 0. A marked child wins over anything inside lower windows.
    for (unsigned i = count; i-- > 0 && found == None;) {
        if (hasProperty(display, children[i], property)) {
            found = children[i];
            break;
        }
        Window frameRoot = 0, frameParent = 0, *inner = nullptr;
        unsigned innerCount = 0;
        // Fails when the child has vanished since the outer list was fetched; the search then goes
        // on with the next one.
        if (XQueryTree(display, children[i], &frameRoot, &frameParent, &inner, &innerCount)) {
            for (unsigned j = innerCount; j-- > 0;)
                if (hasProperty(display, inner[j], property)) {
                    found = inner[j];
                    break;
                }
            if (inner) XFree(inner);
        }
    }
    if (children) XFree(children);
    return found;
}

// Needs the caller's error trap, because the window may disappear between the search and these
// requests.
void activate(Display* display, Window window) {
    if (isIconic(display, window)) XMapWindow(display, window);  // ICCCM: asks for the normal state
    XRaiseWindow(display, window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kActivationFromPager;
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the root window with the substructure masks, which is how a client message reaches
    // the window manager; event.xclient.window names the window meant.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

}  // namespace

std::string instanceLockPath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or empty value is passed over in favour of /tmp. With "/run/user/1000" and the
    // name "app" the result is "/run/user/1000/app.lock"; a trailing slash is not doubled.
    if (runtime && runtime[0] == '/') {
        std::string folder = runtime;
        if (folder.back() != '/') folder += '/';
        return folder + name + ".lock";
    }
    return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

InstanceLock::Result InstanceLock::acquire(const std::string& path) {
    // Drops a lock held from an earlier call first, so after any result but Acquired the object
    // holds nothing.
    release();
    // O_CLOEXEC keeps the descriptor out of programs started later; an inherited copy would keep
    // the flock alive after this process ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Unavailable;
    struct stat info {};
    // A file planted by someone else (possible under a shared /tmp) is not trusted.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        return Result::Unavailable;
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the start of the
    // program.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close(), which may overwrite it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldElsewhere : Result::Unavailable;
    }
    // The lock lasts as long as this descriptor stays open, so it is kept in fd_ and the kernel
    // frees it even if the process crashes. The file itself stays on disk.
    fd_ = fd;
    return Result::Acquired;
}

// May be called repeatedly: fd_ is -1 when nothing is held, and goes back to -1 here so that a
// reused descriptor number is never closed by mistake.
void InstanceLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

void setInstanceProperty(GtkWindow* window, const std::string& name) {
    // A widget has no GdkWindow, and so no X window to carry the property, before it is realized.
    gtk_widget_realize(GTK_WIDGET(window));
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    // Must be a long, because Xlib reads format 32 values from an array of long.
    const long value = 1;
    XChangeProperty(display, GDK_WINDOW_XID(gdkWindow), XInternAtom(display, name.c_str(), False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(display);
}

void removeInstanceProperty(GtkWindow* window, const std::string& name) {
    // Does not realize the window: one without a GdkWindow has no property to remove.
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    XDeleteProperty(display, GDK_WINDOW_XID(gdkWindow), XInternAtom(display, name.c_str(), False));
    XFlush(display);
}

// Blocks the calling thread between searches, so its main loop does not run meanwhile.
bool raiseInstanceWindow(const std::string& name, int timeoutMilliseconds) {
    Display* display = defaultXDisplay();
    if (!display) return false;
    const Atom property = XInternAtom(display, name.c_str(), False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        // Windows may vanish while they are looked at; such errors are expected and ignored.
        GdkDisplay* gdkDisplay = gdk_display_get_default();
        gdk_x11_display_error_trap_push(gdkDisplay);
        const Window window = findMarkedWindow(display, property);
        if (window != None) activate(display, window);
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
        if (window != None) return true;
        // Tested after a search, so a timeout of 0 still looks once. With 120 ms the searches fall
        // at about 0, 50, 100 and 150 ms, the last one after the deadline.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRaisePollMilliseconds));
    }
}

}  // namespace tessaly::ui
