/*
 * Ties the life of a GTK widget to a C++ object and forwards common operations to it. The
 * constructor takes a reference that lasts until the destructor, so the pointer stays valid even
 * if a container lets the widget go earlier.
 */
#include "ui/Widget.h"

namespace tessaly::ui {

Widget::Widget(GtkWidget* widget) : widget_(widget) { g_object_ref_sink(widget_); }

Widget::~Widget() {
    // Removes the handlers that were connected with this object as their data, before destruction
    // can emit signals to them.
    g_signal_handlers_disconnect_matched(widget_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    gtk_widget_destroy(widget_);
    g_object_unref(widget_);
}

void Widget::setVisible(bool visible) { gtk_widget_set_visible(widget_, visible); }
// Tells the widget's own flag; a hidden parent does not change the answer.
bool Widget::isVisible() const { return gtk_widget_get_visible(widget_); }
void Widget::setEnabled(bool enabled) { gtk_widget_set_sensitive(widget_, enabled); }
bool Widget::isEnabled() const { return gtk_widget_get_sensitive(widget_); }
void Widget::grabFocus() { gtk_widget_grab_focus(widget_); }
bool Widget::hasFocus() const { return gtk_widget_has_focus(widget_); }
void Widget::invalidate() { gtk_widget_queue_draw(widget_); }
void Widget::invalidate(const Rect& area) {
    gtk_widget_queue_draw_area(widget_, area.x, area.y, area.width, area.height);
}

Size Widget::size() const {
    Size size;
    gtk_widget_get_size_request(widget_, &size.width, &size.height);
    return size;
}

void beginWindowDrag(GtkWidget* widget, const GdkEventButton& event) {
    // GDK reports a double click with a separate event type, which is ignored here.
    if (event.button != GDK_BUTTON_PRIMARY || event.type != GDK_BUTTON_PRESS) return;
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    // For a widget not placed in a window, gtk_widget_get_toplevel() returns its topmost ancestor,
    // which need not be a window.
    if (!GTK_IS_WINDOW(toplevel)) return;
    gtk_window_begin_move_drag(GTK_WINDOW(toplevel), static_cast<gint>(event.button), static_cast<gint>(event.x_root),
                               static_cast<gint>(event.y_root), event.time);
}

}  // namespace tessaly::ui
