/*
 * Wraps a GTK toplevel window whose content is a single panel, and turns GTK signals into virtual
 * calls that derived windows override. Painting goes from the panel to paintClientArea() and on to
 * paintClient(). runModal() blocks in a main loop of its own until endModal() quits it; a close
 * request gets there only if onCloseRequest() agrees. The free functions at the end draw
 * rectangles, lines and frames on whole pixels.
 */
#include "ui/TopWindow.h"

#include <algorithm>

namespace tessaly::ui {

namespace {

// The client panel hands its painting to its window.
class ClientPanel : public Panel {
public:
    // Only stores the reference, because the TopWindow is still under construction when this panel
    // is made.
    explicit ClientPanel(TopWindow& window) : window_(window) {}

protected:
    void paint(cairo_t* cr, Size size) override { window_.paintClientArea(cr, size); }

private:
    TopWindow& window_;
};

}  // namespace

TopWindow::TopWindow(Kind kind, const std::string& title, Size clientSize, TopWindow* owner)
    : window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))), client_(std::make_unique<ClientPanel>(*this)) {
    // The object's own reference, beside the one GTK keeps for toplevel windows; the destructor's
    // unref matches it.
    g_object_ref_sink(window_);
    gtk_window_set_title(window_, title.c_str());
    gtk_window_set_resizable(window_, FALSE);
    if (kind == Kind::Borderless) {
        gtk_window_set_decorated(window_, FALSE);
    } else {
        gtk_window_set_modal(window_, TRUE);
        gtk_window_set_skip_taskbar_hint(window_, TRUE);
        gtk_window_set_type_hint(window_, GDK_WINDOW_TYPE_HINT_DIALOG);
    }
    if (owner) {
        gtk_window_set_transient_for(window_, owner->gtk());
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    }
    client_->setSize(clientSize);
    gtk_container_add(GTK_CONTAINER(window_), client_->gtk());
    gtk_widget_add_events(GTK_WIDGET(window_), GDK_STRUCTURE_MASK);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
}

// The order matters. The handlers are disconnected before the window is taken apart, so no signal
// reaches a half-destroyed object, and the panel leaves the container first, so that client_ ends
// its widget rather than the window's destruction doing so.
TopWindow::~TopWindow() {
    endModal();
    g_signal_handlers_disconnect_matched(window_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    gtk_container_remove(GTK_CONTAINER(window_), client_->gtk());
    client_.reset();
    gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(window_);
}

void TopWindow::runModal() {
    // A second call while the window is already running modally returns at once; loop_ being set
    // marks that state.
    if (loop_) return;
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_present(window_);
    loop_ = g_main_loop_new(nullptr, FALSE);
    // Events of the whole program are still dispatched in here, so a handler may open another
    // window and run it modally inside this loop.
    g_main_loop_run(loop_);
    g_main_loop_unref(loop_);
    loop_ = nullptr;
}

// Quitting only asks the loop to end: runModal() goes on once the current handler has returned,
// and clears loop_ itself. Without a running loop this just hides the window.
void TopWindow::endModal() {
    gtk_widget_hide(GTK_WIDGET(window_));
    if (loop_) g_main_loop_quit(loop_);
}

void TopWindow::requestClose() {
    if (onCloseRequest()) endModal();
}

void TopWindow::setClientSize(Size size) {
    client_->setSize(size);
    gtk_window_resize(window_, size.width, size.height);
}

Point TopWindow::screenPosition() const {
    Point position;
    gtk_window_get_position(window_, &position.x, &position.y);
    return position;
}

void TopWindow::setIcon(const std::string& pngPath) {
    GdkPixbuf* icon = gdk_pixbuf_new_from_file(pngPath.c_str(), nullptr);
    // A file that cannot be loaded leaves the icon as it was, without an error.
    if (!icon) return;
    gtk_window_set_icon(window_, icon);
    // The window holds its own reference to the icon by now.
    g_object_unref(icon);
}

gboolean TopWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<TopWindow*>(self)->requestClose();
    return TRUE;  // the window object decides when the window goes
}

// Runs before the window passes the key to the focused control, so returning TRUE keeps Enter and
// Escape from that control even when onDialogKey() does nothing with them.
gboolean TopWindow::onKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    switch (event->keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter: static_cast<TopWindow*>(self)->onDialogKey(true); return TRUE;
        case GDK_KEY_Escape: static_cast<TopWindow*>(self)->onDialogKey(false); return TRUE;
        default: return FALSE;
    }
}

gboolean TopWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    static_cast<TopWindow*>(self)->onMoved({event->x, event->y});
    // FALSE lets GTK go on with its own handling of the event, which it needs to follow the
    // window's size.
    return FALSE;
}

gboolean TopWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    // The event also reports other state changes, such as focus or maximizing; the mask lets
    // through only those where the iconified bit itself changed.
    if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)
        static_cast<TopWindow*>(self)->onMinimized(event->new_window_state & GDK_WINDOW_STATE_ICONIFIED);
    return FALSE;
}

void TopWindow::paintClient(cairo_t* cr, Size size) { fillRect(cr, {0, 0, size.width, size.height}, {255, 255, 255}); }

void fillRect(cairo_t* cr, const Rect& rect, Color color) {
    cairo_set_source_rgb(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cr);
}

void drawPixelLine(cairo_t* cr, int x0, int y0, int x1, int y1, Color color) {
    // The ends may come in either order, and the + 1 turns the inclusive end into an exclusive
    // edge: (6, 5) to (2, 5) becomes the edges 2, 5, 7, 6, a strip of 5 by 1 pixels.
    fillRect(cr, Rect::fromEdges(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1),
             color);
}

void drawFrame(cairo_t* cr, const Rect& rect, Color color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // The last row and column lie at bottom() - 1 and right() - 1, so a 10 by 4 rectangle at the
    // origin gets rows 0 and 3 and columns 0 and 9. The corners are painted twice, which does not
    // show with an opaque colour.
    drawPixelLine(cr, rect.x, rect.y, rect.right() - 1, rect.y, color);
    drawPixelLine(cr, rect.x, rect.bottom() - 1, rect.right() - 1, rect.bottom() - 1, color);
    drawPixelLine(cr, rect.x, rect.y, rect.x, rect.bottom() - 1, color);
    drawPixelLine(cr, rect.right() - 1, rect.y, rect.right() - 1, rect.bottom() - 1, color);
}

}  // namespace tessaly::ui
