#pragma once
// An image button with one PNG per state: normal, hover (pointer over it), down (pressed) and
// disabled. In check mode a click toggles the check state and a checked button shows its down image;
// in link mode a click hands the button's address to the desktop. The button takes the size of its
// normal image unless it was placed with a size of its own. A press takes the keyboard focus.

#include <functional>
#include <string>

#include "ui/Image.h"
#include "ui/Widget.h"

namespace tessaly::ui {

struct ButtonImages {
    std::string normal, hover, down, disabled;  // file paths; "" for a state without image

    // normal.png, hover.png, down.png and (when withDisabled) disable.png in a folder ending in '/'.
    static ButtonImages inFolder(const std::string& folder, bool withDisabled);
};

class ImageButton : public Widget {
public:
    enum class Mode { Push, Check, Link };

    ImageButton();

    // Loads the images and sizes the button to the normal image.
    void setImages(const ButtonImages& images);
    // Replaces the normal, hover and down images only (the disabled image stays).
    void setStateImages(const std::string& normal, const std::string& hover, const std::string& down);
    Size naturalSize() const { return normal_.size(); }

    void setMode(Mode mode) { mode_ = mode; }
    // Link mode with the address opened on a click.
    void setAddress(std::string address);
    const std::string& address() const { return address_; }

    void setChecked(bool checked);
    bool isChecked() const { return checked_; }

    // Called after every click (after the check state changed or the address was opened).
    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // Does what a click does.
    void click();

private:
    const Image& currentImage() const;
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onRelease(GtkWidget*, GdkEventButton* event, gpointer self);
    static void onSensitivityChanged(GtkWidget*, GtkStateFlags, gpointer self);

    Image normal_, hover_, down_, disabled_;
    Mode mode_ = Mode::Push;
    std::string address_;
    bool checked_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
    std::function<void()> onClick_;
};

}  // namespace tessaly::ui
