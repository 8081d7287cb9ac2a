#pragma once
// One running instance per user and display. The first instance holds an advisory lock (flock) on a
// per-user lock file and marks its main window with an X11 property; a later instance fails to take
// the lock, finds the marked window among the top-level windows, raises it and ends.

#include <gtk/gtk.h>

#include <string>

namespace tessaly::ui {

// $XDG_RUNTIME_DIR/<name>.lock, else /tmp/<name>-<uid>.lock.
std::string instanceLockPath(const std::string& name);

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,       // this is the first instance
        HeldElsewhere,  // another process holds the lock
        Unavailable,    // the lock file cannot be used (not ours, not a regular file, no access)
    };
    // Opens (creating it with mode 0600, never following a symbolic link) and locks the file.
    Result acquire(const std::string& path);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Attaches the property `name` (a 32-bit value 1) to the window (realizing it when needed).
void setInstanceProperty(GtkWindow* window, const std::string& name);
void removeInstanceProperty(GtkWindow* window, const std::string& name);

// Looks for a top-level window on the default display carrying the property, from the top of the
// stacking order down (one level of window-manager frames is looked through). When found: an iconic
// window is mapped again, the window is raised and the window manager is asked to activate it.
// Polls until the window appears or `timeoutMilliseconds` has passed (the other instance may still be
// starting). True when a window was found.
bool raiseInstanceWindow(const std::string& name, int timeoutMilliseconds);

}  // namespace tessaly::ui
