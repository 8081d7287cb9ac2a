/*
 * Wraps a GTK button and passes its "clicked" signal to the stored callback. User clicks and
 * click() both arrive through onClicked, so they behave alike.
 */
#include "updater/dialog/PushButton.h"

namespace tessaly::updater {

namespace {

// The theme's buttons are taller than the dialog's 22-pixel buttons; this lets them be as placed.
constexpr const char* kCompactButtonStyle = "button { min-height: 0; padding-top: 0; padding-bottom: 0; }";

}  // namespace

PushButton::PushButton(const std::string& text) : Widget(gtk_button_new_with_label(text.c_str())) {
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style, kCompactButtonStyle, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(gtk()), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The button's style context holds its own reference to the provider, so the local one is
    // dropped here.
    g_object_unref(style);
    g_signal_connect(gtk(), "clicked", G_CALLBACK(onClicked), this);
}

void PushButton::click() {
    // GTK emits "clicked" from this call, which runs onClicked before returning.
    if (isVisible() && isEnabled()) gtk_button_clicked(GTK_BUTTON(gtk()));
}

std::string PushButton::text() const {
    const char* label = gtk_button_get_label(GTK_BUTTON(gtk()));
    return label ? label : "";
}

void PushButton::onClicked(GtkButton*, gpointer self) {
    auto* button = static_cast<PushButton*>(self);
    // Calling an empty std::function would throw, so a button without a callback ignores clicks.
    if (button->onClick_) button->onClick_();
}

}  // namespace tessaly::updater
