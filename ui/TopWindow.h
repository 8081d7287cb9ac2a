#pragma once
// A top-level window of the program: the borderless main window or a modal dialog owned by another
// window. Its client area is one Panel. runModal() shows the window and returns once it is closed;
// a close request (the desktop's, or requestClose()) first asks onCloseRequest().

#include <memory>
#include <string>

#include "ui/Panel.h"

namespace tessaly::ui {

class TopWindow {
public:
    enum class Kind {
        Borderless,  // no frame and no caption of its own (the main window draws its own caption bar)
        Dialog,      // framed, modal for its owner
    };

    TopWindow(Kind kind, const std::string& title, Size clientSize, TopWindow* owner = nullptr);
    virtual ~TopWindow();
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    GtkWindow* gtk() const { return window_; }
    Panel& client() const { return *client_; }

    // Shows the window and runs the main loop until endModal().
    void runModal();
    void endModal();
    // Asks the window to close, as the desktop's close button does.
    void requestClose();

    void setClientSize(Size size);
    Size clientSize() const { return client_->size(); }
    // Window position on the screen (top-left corner of the client area; the borderless window has no frame).
    Point screenPosition() const;
    void setIcon(const std::string& pngPath);
    // Used by the client panel: paints the client background through paintClient().
    void paintClientArea(cairo_t* cr, Size size) { paintClient(cr, size); }

protected:
    // True lets the window close (the default).
    virtual bool onCloseRequest() { return true; }
    // Enter (accept = true) or Escape (accept = false) pressed anywhere in the window. The default
    // ignores both keys, so they never close a panel.
    virtual void onDialogKey(bool accept) { (void)accept; }
    // The window moved or was resized (position of the client area on the screen).
    virtual void onMoved(Point) {}
    // The window was minimized (true) or restored (false).
    virtual void onMinimized(bool) {}
    // Paints the client area's background; the default is white.
    virtual void paintClient(cairo_t* cr, Size size);

private:
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);

    GtkWindow* window_;
    std::unique_ptr<Panel> client_;
    GMainLoop* loop_ = nullptr;
};

// Fills a rectangle with an opaque colour.
void fillRect(cairo_t* cr, const Rect& rect, Color color);
// Draws a 1-pixel line from (x0, y0) to (x1, y1) (inclusive ends, horizontal or vertical).
void drawPixelLine(cairo_t* cr, int x0, int y0, int x1, int y1, Color color);
// Draws a 1-pixel frame just inside the rectangle.
void drawFrame(cairo_t* cr, const Rect& rect, Color color);

}  // namespace tessaly::ui
