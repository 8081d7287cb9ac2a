/*
 * Draws a button as one image chosen from its state and turns GTK mouse events into clicks. The
 * static handlers registered in the constructor update the hovered and pressed flags and ask for a
 * repaint; the draw handler then picks the image afresh from those flags, the check state and the
 * widget's sensitivity. A completed press and release ends in click(), which applies the mode's
 * effect and then runs the callback.
 */
#include "ui/ImageButton.h"

#include "platform/Shell.h"

namespace tessaly::ui {

ButtonImages ButtonImages::inFolder(const std::string& folder, bool withDisabled) {
    // The names are appended directly, so "img/" gives "img/normal.png" while "img" would give
    // "imgnormal.png".
    return {folder + "normal.png", folder + "hover.png", folder + "down.png",
            withDisabled ? folder + "disable.png" : std::string()};
}

ImageButton::ImageButton() : Widget(gtk_drawing_area_new()) {
    gtk_widget_add_events(
        gtk(), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(gtk(), "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(gtk(), "enter-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(gtk(), "leave-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(gtk(), "button-press-event", G_CALLBACK(onPress), this);
    g_signal_connect(gtk(), "button-release-event", G_CALLBACK(onRelease), this);
    g_signal_connect(gtk(), "state-flags-changed", G_CALLBACK(onSensitivityChanged), this);
    // A press takes the keyboard focus, as a push button does, so a text box being edited loses it
    // (and finishes its edit) before the click acts.
    gtk_widget_set_can_focus(gtk(), TRUE);
}

void ImageButton::setImages(const ButtonImages& images) {
    normal_ = Image::load(images.normal);
    hover_ = images.hover.empty() ? Image() : Image::load(images.hover);
    down_ = images.down.empty() ? Image() : Image::load(images.down);
    disabled_ = images.disabled.empty() ? Image() : Image::load(images.disabled);
    if (!normal_.empty()) gtk_widget_set_size_request(gtk(), normal_.width(), normal_.height());
    invalidate();
}

// The size request stays as it was, so images of another size do not resize the button.
void ImageButton::setStateImages(const std::string& normal, const std::string& hover, const std::string& down) {
    normal_ = Image::load(normal);
    hover_ = Image::load(hover);
    down_ = Image::load(down);
    invalidate();
}

void ImageButton::setAddress(std::string address) {
    address_ = std::move(address);
    mode_ = Mode::Link;
}

void ImageButton::setChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    invalidate();
}

// In link mode without an address nothing is opened, but the callback still runs. setChecked()
// itself does not call it.
void ImageButton::click() {
    if (mode_ == Mode::Check) setChecked(!checked_);
    if (mode_ == Mode::Link && !address_.empty()) tessaly::platform::openWithDesktop(address_);
    if (onClick_) onClick_();
}

const Image& ImageButton::currentImage() const {
    auto orNormal = [this](const Image& image) -> const Image& { return image.empty() ? normal_ : image; };
    if (!gtk_widget_is_sensitive(gtk())) return orNormal(disabled_);
    // A held button shows its down image only while the pointer is over it; a checked one shows it
    // regardless.
    if ((pressed_ && hovered_) || checked_) return orNormal(down_);
    if (hovered_) return orNormal(hover_);
    return normal_;
}

gboolean ImageButton::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    static_cast<ImageButton*>(self)->currentImage().draw(cr, 0, 0);
    return TRUE;
}

gboolean ImageButton::onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self) {
    auto* button = static_cast<ImageButton*>(self);
    button->hovered_ = event->type == GDK_ENTER_NOTIFY;
    button->invalidate();
    return FALSE;
}

gboolean ImageButton::onPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* button = static_cast<ImageButton*>(self);
    // GTK sends an extra GDK_2BUTTON_PRESS for a double click. It is ignored here, so a double
    // click counts as two plain clicks.
    if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS) return TRUE;
    gtk_widget_grab_focus(button->gtk());
    button->pressed_ = true;
    button->hovered_ = true;
    button->invalidate();
    return TRUE;
}

gboolean ImageButton::onRelease(GtkWidget* widget, GdkEventButton* event, gpointer self) {
    auto* button = static_cast<ImageButton*>(self);
    if (event->button != GDK_BUTTON_PRIMARY || !button->pressed_) return TRUE;
    button->pressed_ = false;
    // The release arrives here even when the pointer has left since the press, so the position
    // decides: on an 80-pixel-wide button x = 79.5 clicks and x = 80 does not.
    const bool inside = event->x >= 0 && event->y >= 0 && event->x < gtk_widget_get_allocated_width(widget) &&
                        event->y < gtk_widget_get_allocated_height(widget);
    button->invalidate();
    if (inside) button->click();  // may destroy nothing: owners outlive their buttons
    return TRUE;
}

void ImageButton::onSensitivityChanged(GtkWidget*, GtkStateFlags, gpointer self) {
    auto* button = static_cast<ImageButton*>(self);
    // Dropping both flags keeps a button disabled in mid-press from clicking later or coming back
    // with a stale pressed look.
    if (!gtk_widget_is_sensitive(button->gtk())) button->pressed_ = button->hovered_ = false;
    button->invalidate();
}

}  // namespace tessaly::ui
