/*
 * Lays out, paints and runs a popup menu that reports the chosen command. Rows are stacked from
 * the top, and measuring, hit testing and painting derive their positions from the same item
 * heights, so a change to one must be matched in the others. track() opens the window and runs a
 * nested main loop; the event handlers share a Tracking record, and finish() stores the result and
 * ends the loop. A result of 0 means that nothing was chosen.
 */
#include "ui/PopupMenu.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "ui/TopWindow.h"

namespace tessaly::ui {

namespace {

constexpr int kSeparatorHeight = 7;  // pixels per separator row
constexpr int kIconStripWidth = 30;  // left strip holding the 16-pixel icons
constexpr int kTextPadding = 10;     // space left and right of the text
constexpr int kRightPadding = 28;    // room after the longest text
constexpr Color kTextColor{4, 4, 4};
constexpr Color kPlainBackground{255, 255, 255};
constexpr Color kPlainStrip{243, 244, 245};
constexpr Color kPlainSelected{214, 232, 250};
constexpr Color kPlainSeparator{216, 220, 224};

// State of one tracking run.
struct Tracking {
    PopupMenu* menu;
    GtkWidget* window;
    GMainLoop* loop;
    // Index into the items, or -1 for none.
    int highlighted = -1;
    int result = 0;
    bool pressedInside = false;
};

// Only asks the loop to stop; track() does the cleanup after the current handler has returned.
void finish(Tracking& tracking, int result) {
    tracking.result = result;
    g_main_loop_quit(tracking.loop);
}

gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    auto* tracking = static_cast<Tracking*>(data);
    tracking->menu->paint(cr, {gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)},
                          tracking->highlighted);
    return TRUE;
}

gboolean onMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
    auto* tracking = static_cast<Tracking*>(data);
    const int index = tracking->menu->itemAt(static_cast<int>(event->x), static_cast<int>(event->y));
    // Repaints only when the row changes, not on each pixel of movement.
    if (index != tracking->highlighted) {
        tracking->highlighted = index;
        gtk_widget_queue_draw(widget);
    }
    return TRUE;
}

bool inside(GtkWidget* widget, double x, double y) {
    return x >= 0 && y >= 0 && x < gtk_widget_get_allocated_width(widget) &&
           y < gtk_widget_get_allocated_height(widget);
}

gboolean onPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    auto* tracking = static_cast<Tracking*>(data);
    if (!inside(widget, event->x, event->y)) {
        finish(*tracking, 0);  // a click elsewhere closes the menu
        return TRUE;
    }
    tracking->pressedInside = true;
    return TRUE;
}

gboolean onRelease(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    auto* tracking = static_cast<Tracking*>(data);
    if (!inside(widget, event->x, event->y)) return TRUE;
    const int index = tracking->menu->itemAt(static_cast<int>(event->x), static_cast<int>(event->y));
    // A release on a separator gives -1 and leaves the menu open.
    if (index >= 0) finish(*tracking, tracking->menu->commandOf(index));
    return TRUE;
}

gboolean onKey(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    auto* tracking = static_cast<Tracking*>(data);
    switch (event->keyval) {
        case GDK_KEY_Escape: finish(*tracking, 0); break;
        case GDK_KEY_Up:
        case GDK_KEY_Down:
            // With nothing highlighted, Down starts at the first selectable row and Up at the
            // last.
            tracking->highlighted =
                tracking->menu->nextSelectable(tracking->highlighted, event->keyval == GDK_KEY_Up ? -1 : 1);
            gtk_widget_queue_draw(widget);
            break;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            // Enter without a highlighted row keeps the menu open.
            if (tracking->highlighted >= 0) finish(*tracking, tracking->menu->commandOf(tracking->highlighted));
            break;
        default: break;
    }
    return TRUE;
}

// Another grab has taken the input away, so the menu could miss the click that closes it; it is
// dismissed instead.
gboolean onGrabBroken(GtkWidget*, GdkEvent*, gpointer data) {
    finish(*static_cast<Tracking*>(data), 0);
    return TRUE;
}

}  // namespace

PopupMenu::PopupMenu(const MenuSkin& skin, Font font)
    : iconStrip_(Image::load(skin.iconStrip)),
      textArea_(Image::load(skin.textArea)),
      selected_(Image::load(skin.selected)),
      separator_(Image::load(skin.separator)),
      edge_(skin.edge),
      font_(std::move(font)) {}

// The command must not be 0, which marks a separator and would make the item unselectable.
void PopupMenu::addItem(int command, std::string text, const std::string& iconPath) {
    items_.push_back({command, std::move(text), iconPath.empty() ? Image() : Image::load(iconPath)});
}

void PopupMenu::addSeparator() { items_.push_back({0, {}, {}}); }

Size PopupMenu::measure() const {
    int textWidth = 0, height = 0;
    for (const Item& item : items_) {
        height += item.command ? rowHeight_ : kSeparatorHeight;
        if (item.command) textWidth = std::max(textWidth, measureText(item.text, font_).width);
    }
    // A longest text of 100 pixels gives 30 + 10 + 100 + 28 = 168, unless the minimum width is
    // larger. Heights add up, so with rows of 24 pixels two items and a separator come to 24 + 7 +
    // 24 = 55.
    return {std::max(minimumWidth_, kIconStripWidth + kTextPadding + textWidth + kRightPadding), height};
}

// The index must be valid, as it is not checked.
Rect PopupMenu::itemRect(int index) const {
    int top = 0;
    for (int i = 0; i < index; ++i) top += items_[i].command ? rowHeight_ : kSeparatorHeight;
    return {0, top, measure().width, items_[index].command ? rowHeight_ : kSeparatorHeight};
}

int PopupMenu::itemAt(int x, int y) const {
    if (x < 0 || x >= measure().width) return -1;
    int top = 0;
    for (int i = 0; i < itemCount(); ++i) {
        const int height = items_[i].command ? rowHeight_ : kSeparatorHeight;
        // The lower edge belongs to the next row, so neighbouring rows never both match.
        if (y >= top && y < top + height) return items_[i].command ? i : -1;
        top += height;
    }
    return -1;
}

int PopupMenu::nextSelectable(int from, int step) const {
    const int count = itemCount();
    if (count == 0) return -1;
    int index = from;
    // At most one full round, so a menu holding only separators gives -1 instead of looping
    // forever.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the sum from going negative: with 4 items, Up from 0 gives (0 - 1 +
        // 4) % 4 = 3, and Down from 3 gives (3 + 1 + 4) % 4 = 0.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (items_[index].command) return index;
    }
    return -1;
}

void PopupMenu::paint(cairo_t* cr, Size size, int highlighted) const {
    const Rect strip{0, 0, kIconStripWidth, size.height};
    const Rect text{kIconStripWidth, 0, size.width - kIconStripWidth, size.height};
    if (textArea_.empty())
        fillRect(cr, {0, 0, size.width, size.height}, kPlainBackground);
    else
        textArea_.drawNineSlice(cr, text, edge_);
    // Painted after the background, since the plain fill above also covers the strip.
    if (iconStrip_.empty())
        fillRect(cr, strip, kPlainStrip);
    else
        iconStrip_.drawNineSlice(cr, strip, edge_);
    for (int i = 0; i < itemCount(); ++i) {
        const Item& item = items_[i];
        const Rect row = itemRect(i);
        if (!item.command) {
            const int height = separator_.empty() ? 1 : separator_.height();
            // Centred in the row: a 1-pixel line in a 7-pixel row starts 3 pixels down. It runs
            // from x = 32 to 4 pixels before the right edge.
            const Rect line{kIconStripWidth + 2, row.y + (row.height - height) / 2, size.width - kIconStripWidth - 6,
                            height};
            if (separator_.empty())
                fillRect(cr, line, kPlainSeparator);
            else
                separator_.drawNineSlice(cr, line, edge_);
            continue;
        }
        if (i == highlighted) {
            const Rect band{2, row.y + 1, size.width - 4, row.height - 2};
            if (selected_.empty())
                fillRect(cr, band, kPlainSelected);
            else
                selected_.drawNineSlice(cr, band, edge_);
        }
        // A 16-pixel icon gets x = (30 - 16) / 2 = 7.
        item.icon.draw(cr, (kIconStripWidth - item.icon.width()) / 2, row.y + (row.height - item.icon.height()) / 2);
        drawText(cr, item.text, {font_, kTextColor, HAlign::Left, true, true},
                 {kIconStripWidth + kTextPadding, row.y, size.width - kIconStripWidth - 2 * kTextPadding, row.height});
    }
    // Drawn last, so that no row covers the border.
    drawFrame(cr, {0, 0, size.width, size.height}, kPlainSeparator);
}

int PopupMenu::track(GtkWindow* owner, Point screenPosition) {
    if (items_.empty()) return 0;
    const Size size = measure();
    GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
    if (owner) gtk_window_set_transient_for(GTK_WINDOW(window), owner);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    gtk_widget_set_app_paintable(window, TRUE);
    gtk_widget_set_size_request(window, size.width, size.height);

    // Keep the menu on the monitor it opens on.
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, screenPosition.x, screenPosition.y);
    Point position = screenPosition;
    if (monitor) {
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        // With a monitor spanning 0 to 1920, a 168-pixel menu opened at 1900 moves to 1752. When
        // the menu is larger than the monitor, the inner max keeps the upper bound from falling
        // below the lower one, which std::clamp requires.
        position.x = std::clamp(position.x, area.x, std::max(area.x, area.x + area.width - size.width));
        position.y = std::clamp(position.y, area.y, std::max(area.y, area.y + area.height - size.height));
    }
    gtk_window_move(GTK_WINDOW(window), position.x, position.y);

    // The handlers get the address of this local, so the window must be destroyed before the
    // function returns.
    Tracking tracking{this, window, g_main_loop_new(nullptr, FALSE)};
    gtk_widget_add_events(
        window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK);
    g_signal_connect(window, "draw", G_CALLBACK(onDraw), &tracking);
    g_signal_connect(window, "motion-notify-event", G_CALLBACK(onMotion), &tracking);
    g_signal_connect(window, "button-press-event", G_CALLBACK(onPress), &tracking);
    g_signal_connect(window, "button-release-event", G_CALLBACK(onRelease), &tracking);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), &tracking);
    g_signal_connect(window, "grab-broken-event", G_CALLBACK(onGrabBroken), &tracking);
    // A GDK grab needs a visible window, so showing comes first.
    gtk_widget_show(window);

    GdkSeat* seat = gdk_display_get_default_seat(display);
    const bool grabbed = gdk_seat_grab(seat, gtk_widget_get_window(window), GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr,
                                       nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
    // Directs this program's events to the menu, also when the seat grab failed.
    gtk_grab_add(window);
    g_main_loop_run(tracking.loop);
    gtk_grab_remove(window);
    if (grabbed) gdk_seat_ungrab(seat);
    g_main_loop_unref(tracking.loop);
    gtk_widget_destroy(window);
    return tracking.result;
}

}  // namespace tessaly::ui
