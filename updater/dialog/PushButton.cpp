#include "updater/dialog/PushButton.h"

namespace tessaly::updater {

PushButton::PushButton(const std::string& text) : Widget(gtk_button_new_with_label(text.c_str())) {
    g_signal_connect(gtk(), "clicked", G_CALLBACK(onClicked), this);
}

void PushButton::click() {
    if (isVisible() && isEnabled()) gtk_button_clicked(GTK_BUTTON(gtk()));
}

std::string PushButton::text() const {
    const char* label = gtk_button_get_label(GTK_BUTTON(gtk()));
    return label ? label : "";
}

void PushButton::onClicked(GtkButton*, gpointer self) {
    auto* button = static_cast<PushButton*>(self);
    if (button->onClick_) button->onClick_();
}

}  // namespace tessaly::updater
