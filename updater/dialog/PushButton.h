#pragma once
// A plain push button with a text (GtkButton): the dialog's "Update", "Cancel" and "Install and
// Relaunch". The window layer's own buttons are skinned image buttons; the updater's dialog uses the
// desktop's ordinary ones.

#include <functional>
#include <string>

#include "ui/Widget.h"

namespace tessaly::updater {

class PushButton : public ui::Widget {
public:
    explicit PushButton(const std::string& text);

    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // Does what a click does (only while the button is visible and enabled).
    void click();
    std::string text() const;

private:
    static void onClicked(GtkButton*, gpointer self);

    std::function<void()> onClick_;
};

}  // namespace tessaly::updater
