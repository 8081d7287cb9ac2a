/*
 * Builds a see-through popup that paints one image and takes neither focus nor pointer events. The
 * constructor loads the image and sets the window up before it is ever shown; place() and
 * setVisible() then control it, and GTK calls onDraw() with the object's pointer for each repaint.
 */
#include "ui/ShadowWindow.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace tessaly::ui {

bool ShadowWindow::screenIsComposited() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen && gdk_screen_is_composited(screen) && gdk_screen_get_rgba_visual(screen);
}

ShadowWindow::ShadowWindow(const std::string& pngPath)
    : image_(Image::load(pngPath)), window_(gtk_window_new(GTK_WINDOW_POPUP)) {
    // Takes a reference of the object's own beside the one GTK holds for a toplevel window, so
    // window_ stays valid until the unref in the destructor.
    g_object_ref_sink(window_);
    GdkScreen* screen = gtk_widget_get_screen(window_);
    // The visual must be chosen before the window is realized; the alpha channel depends on it.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(window_, visual);
    gtk_widget_set_app_paintable(window_, TRUE);
    gtk_window_set_accept_focus(GTK_WINDOW(window_), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_TOOLTIP);
    // gtk_window_resize() needs at least 1 in each direction, so a size of 0 becomes 1.
    gtk_window_resize(GTK_WINDOW(window_), std::max(1, image_.width()), std::max(1, image_.height()));
    g_signal_connect(window_, "draw", G_CALLBACK(onDraw), this);
    // An empty input shape: pointer events fall through to the windows below. Set on the widget, so
    // GTK keeps it whenever it updates the window's shapes itself.
    cairo_region_t* empty = cairo_region_create();
    gtk_widget_input_shape_combine_region(window_, empty);
    cairo_region_destroy(empty);
}

ShadowWindow::~ShadowWindow() {
    // Goes first, so that no draw signal during destruction reaches an object that is going away.
    g_signal_handlers_disconnect_matched(window_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
}

void ShadowWindow::place(const Rect& screenRect) {
    gtk_window_move(GTK_WINDOW(window_), screenRect.x, screenRect.y);
    gtk_window_resize(GTK_WINDOW(window_), std::max(1, screenRect.width), std::max(1, screenRect.height));
}

void ShadowWindow::setVisible(bool visible) { gtk_widget_set_visible(window_, visible); }
bool ShadowWindow::isVisible() const { return gtk_widget_get_visible(window_); }

int ShadowWindow::onDraw(GtkWidget*, cairo_t* cr, void* self) {
    // SOURCE replaces the old pixels with transparent ones; painting alpha 0 with OVER would leave
    // them unchanged.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    static_cast<ShadowWindow*>(self)->image_.draw(cr, 0, 0);
    return TRUE;
}

}  // namespace tessaly::ui
