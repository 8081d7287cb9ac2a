/*
 * Wraps a GTK fixed container that owns its controls and passes draws and background presses to
 * virtual methods. Subclasses override these; the static handlers adapt the GTK signals to them.
 */
#include "ui/Panel.h"

namespace tessaly::ui {

Panel::Panel() : Widget(gtk_fixed_new()) {
    // A window of its own, so presses on the background reach the panel.
    gtk_widget_set_has_window(gtk(), TRUE);
    gtk_widget_add_events(gtk(), GDK_BUTTON_PRESS_MASK);
    g_signal_connect(gtk(), "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(gtk(), "button-press-event", G_CALLBACK(onPress), this);
    gtk_widget_show(gtk());
}

// Popping from the back destroys the controls in reverse order of adding.
Panel::~Panel() {
    // Controls go first, while the container still exists.
    while (!controls_.empty()) controls_.pop_back();
}

// The panel takes ownership. A rectangle {10, 20, 0, 0} sets only the position, and a single zero
// dimension has the same effect.
void Panel::adopt(std::unique_ptr<Widget> control, const Rect& where) {
    gtk_fixed_put(GTK_FIXED(gtk()), control->gtk(), where.x, where.y);
    if (where.width > 0 && where.height > 0) gtk_widget_set_size_request(control->gtk(), where.width, where.height);
    gtk_widget_show(control->gtk());
    controls_.push_back(std::move(control));
}

void Panel::place(Widget& control, const Rect& where) {
    gtk_fixed_move(GTK_FIXED(gtk()), control.gtk(), where.x, where.y);
    if (where.width > 0 && where.height > 0) gtk_widget_set_size_request(control.gtk(), where.width, where.height);
}

void Panel::setSize(Size size) { gtk_widget_set_size_request(gtk(), size.width, size.height); }

void Panel::paint(cairo_t*, Size) {}

void Panel::onBackgroundPress(const GdkEventButton& event) { beginWindowDrag(gtk(), event); }

gboolean Panel::onDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    Size size{gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
    // paint() may change the Cairo state; restoring it keeps the controls' drawing unaffected.
    cairo_save(cr);
    static_cast<Panel*>(self)->paint(cr, size);
    cairo_restore(cr);
    return FALSE;  // the container then paints the controls
}

gboolean Panel::onPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    static_cast<Panel*>(self)->onBackgroundPress(*event);
    // Stops the press here, so a panel nested in another does not trigger the outer one too.
    return TRUE;
}

}  // namespace tessaly::ui
