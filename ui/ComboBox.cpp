/*
 * Draws the box from skin images and turns a primary click into a popup list. The GTK signal
 * handlers are static and get the object through their user pointer. hovered_ and open_ only
 * select images in onDraw(); a change to them, to the entries or to the selection calls
 * invalidate() to have the box redrawn. selection_ is -1 or a valid index into entries_, which
 * only grows.
 */
#include "ui/ComboBox.h"

#include "ui/PopupMenu.h"
#include "ui/TopWindow.h"

namespace tessaly::ui {

namespace {

constexpr int kTextInset = 6;  // pixels between the frame (or the icon) and the text
constexpr Color kTextColor{4, 4, 4};
constexpr Color kDisabledTextColor{150, 150, 150};

}  // namespace

ComboBox::ComboBox(const ComboSkin& skin, Font font, int itemHeight)
    : Widget(gtk_drawing_area_new()),
      frameNormal_(Image::load(skin.frameNormal)),
      frameDown_(Image::load(skin.frameDown)),
      buttonNormal_(Image::load(skin.buttonNormal)),
      buttonHover_(Image::load(skin.buttonHover)),
      buttonDown_(Image::load(skin.buttonDown)),
      buttonDisabled_(Image::load(skin.buttonDisabled)),
      frameEdge_(skin.frameEdge),
      font_(std::move(font)),
      itemHeight_(itemHeight) {
    // A drawing area does not receive these events unless they are requested.
    gtk_widget_add_events(gtk(), GDK_BUTTON_PRESS_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(gtk(), "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(gtk(), "enter-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(gtk(), "leave-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(gtk(), "button-press-event", G_CALLBACK(onPress), this);
}

void ComboBox::addEntry(std::string text, const std::string& iconPath) {
    entries_.push_back({std::move(text), iconPath.empty() ? Image() : Image::load(iconPath)});
    invalidate();
}

void ComboBox::setSelection(int index) {
    // The index is checked against the entries added so far, so entries must be added first. The
    // change callback is not called from here; only a pick from the list reports.
    selection_ = (index >= 0 && index < count()) ? index : -1;
    invalidate();
}

gboolean ComboBox::onDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* box = static_cast<ComboBox*>(self);
    const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    const bool enabled = gtk_widget_is_sensitive(widget);
    fillRect(cr, {0, 0, width, height}, enabled ? Color{255, 255, 255} : Color{246, 246, 246});
    const Image& frame = box->open_ && !box->frameDown_.empty() ? box->frameDown_ : box->frameNormal_;
    frame.drawNineSlice(cr, {0, 0, width, height}, box->frameEdge_);

    const Image* button = &box->buttonNormal_;
    // Disabled wins over open, and open over hovered; a state without an image passes to the next
    // test, and in the end to the normal button.
    if (!enabled && !box->buttonDisabled_.empty())
        button = &box->buttonDisabled_;
    else if (box->open_ && !box->buttonDown_.empty())
        button = &box->buttonDown_;
    else if (box->hovered_ && !box->buttonHover_.empty())
        button = &box->buttonHover_;
    // In a box 120 wide a 17-pixel button starts at 102, which leaves one pixel free at the right,
    // and the text ends at 100.
    const int buttonLeft = width - 1 - button->width();
    button->draw(cr, buttonLeft, (height - button->height()) / 2);

    if (box->selection_ < 0) return TRUE;
    const Entry& entry = box->entries_[box->selection_];
    int textLeft = kTextInset;
    if (!entry.icon.empty()) {
        entry.icon.draw(cr, kTextInset, (height - entry.icon.height()) / 2);
        // A 16-pixel icon moves the text from 6 to 28.
        textLeft += entry.icon.width() + kTextInset;
    }
    drawText(cr, entry.text, {box->font_, enabled ? kTextColor : kDisabledTextColor, HAlign::Left, true, true},
             Rect::fromEdges(textLeft, 0, buttonLeft - 2, height));
    return TRUE;
}

gboolean ComboBox::onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self) {
    auto* box = static_cast<ComboBox*>(self);
    box->hovered_ = event->type == GDK_ENTER_NOTIFY;
    box->invalidate();
    return FALSE;
}

gboolean ComboBox::onPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    if (event->button == GDK_BUTTON_PRIMARY && event->type == GDK_BUTTON_PRESS)
        static_cast<ComboBox*>(self)->openList();
    return TRUE;
}

void ComboBox::openList() {
    if (entries_.empty()) return;
    PopupMenu list({}, font_);
    // Item numbers start at 1 so that a result of zero or less can mean no choice.
    for (int i = 0; i < count(); ++i) list.addItem(i + 1, entries_[i].text);
    list.setMinimumWidth(gtk_widget_get_allocated_width(gtk()));
    list.setRowHeight(itemHeight_);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(gtk()), &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(gtk(), &allocation);
    // The origin is that of the GDK window the box draws in; a widget without its own window
    // shares its parent's, so its offset there is added.
    if (!gtk_widget_get_has_window(gtk())) {
        x += allocation.x;
        y += allocation.y;
    }
    open_ = true;
    invalidate();
    GtkWidget* toplevel = gtk_widget_get_toplevel(gtk());
    const int chosen = list.track(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, {x, y + allocation.height});
    open_ = false;
    invalidate();
    // Picking the entry already selected reports nothing. The selection is set before the
    // callback, which can therefore read the new one.
    if (chosen > 0 && chosen - 1 != selection_) {
        setSelection(chosen - 1);
        if (onChanged_) onChanged_();
    }
}

}  // namespace tessaly::ui
