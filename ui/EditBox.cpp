/*
 * Wraps a GtkEntry, styles it with its own CSS and forwards its signals to optional callbacks.
 * setText() raises settingText_ around the GTK call so that onChangedSignal() can tell its changes
 * from others and keep them from the callback.
 */
#include "ui/EditBox.h"

#include <cstdio>

namespace tessaly::ui {

EditBox::EditBox(const Font& font) : Widget(gtk_entry_new()) {
    char css[512];
    // The size is written from integers, 95 tenths giving 9.5pt, because %f would follow the
    // locale's decimal separator and CSS needs a point.
    std::snprintf(css, sizeof css,
                  "entry { min-height: 0; padding: 2px 5px; border-radius: 0; border: 1px solid rgb(200,204,208);"
                  " box-shadow: none; background: white; color: rgb(4,4,4); font-family: \"%s\"; font-size: %d.%dpt; }"
                  " entry:disabled { background: rgb(246,246,246); color: rgb(150,150,150); }",
                  font.face.c_str(), font.pointTenths / 10, font.pointTenths % 10);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(gtk()), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context keeps its own reference to the provider.
    g_object_unref(provider);
    // Lowers the width the entry asks for, so that a layout can make it narrow.
    gtk_entry_set_width_chars(GTK_ENTRY(gtk()), 1);
    g_signal_connect(gtk(), "changed", G_CALLBACK(onChangedSignal), this);
    g_signal_connect(gtk(), "focus-in-event", G_CALLBACK(onFocusInSignal), this);
    g_signal_connect(gtk(), "focus-out-event", G_CALLBACK(onFocusOutSignal), this);
}

void EditBox::setText(const std::string& text) {
    settingText_ = true;
    // GTK emits "changed" inside this call, so the flag must be set before it and cleared after.
    gtk_entry_set_text(GTK_ENTRY(gtk()), text.c_str());
    settingText_ = false;
}

std::string EditBox::text() const { return gtk_entry_get_text(GTK_ENTRY(gtk())); }

void EditBox::setReadOnly(bool readOnly) { gtk_editable_set_editable(GTK_EDITABLE(gtk()), !readOnly); }

void EditBox::setPasswordMode(bool password) {
    gtk_entry_set_visibility(GTK_ENTRY(gtk()), !password);
    gtk_entry_set_input_purpose(GTK_ENTRY(gtk()), password ? GTK_INPUT_PURPOSE_PASSWORD : GTK_INPUT_PURPOSE_FREE_FORM);
}

void EditBox::onChangedSignal(GtkEditable*, gpointer self) {
    auto* box = static_cast<EditBox*>(self);
    if (!box->settingText_ && box->onChanged_) box->onChanged_();
}

gboolean EditBox::onFocusInSignal(GtkWidget*, GdkEvent*, gpointer self) {
    auto* box = static_cast<EditBox*>(self);
    if (box->onFocusIn_) box->onFocusIn_();
    // FALSE lets GtkEntry's own focus handling run afterwards, which its cursor needs.
    return FALSE;
}

gboolean EditBox::onFocusOutSignal(GtkWidget*, GdkEvent*, gpointer self) {
    auto* box = static_cast<EditBox*>(self);
    if (box->onFocusOut_) box->onFocusOut_();
    return FALSE;
}

}  // namespace tessaly::ui
