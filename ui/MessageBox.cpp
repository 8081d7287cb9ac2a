/*
 * Builds a GTK message dialog, runs it to the end and translates its GTK response into a result
 * value. The call blocks its caller while gtk_dialog_run() keeps a nested main loop going, so
 * timers and idle work still run meanwhile.
 */
#include "ui/MessageBox.h"

namespace tessaly::ui {

namespace {

GtkMessageType messageType(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return GTK_MESSAGE_INFO;
        case MessageIcon::Warning: return GTK_MESSAGE_WARNING;
        case MessageIcon::Error: return GTK_MESSAGE_ERROR;
        case MessageIcon::Question: return GTK_MESSAGE_QUESTION;
        case MessageIcon::None: break;
    }
    // None arrives here through the break; this GTK type shows no icon.
    return GTK_MESSAGE_OTHER;
}

}  // namespace

MessageResult messageBox(GtkWindow* owner, const std::string& text, const std::string& caption, MessageButtons buttons,
                         MessageIcon icon) {
    // The text goes through "%s" so that a percent sign in it is printed and not read as a format.
    GtkWidget* dialog =
        gtk_message_dialog_new(owner, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               messageType(icon), GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    switch (buttons) {
        case MessageButtons::Ok: gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK); break;
        case MessageButtons::OkCancel:
            gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
            gtk_dialog_add_button(GTK_DIALOG(dialog), "Cancel", GTK_RESPONSE_CANCEL);
            break;
        case MessageButtons::YesNo:
            gtk_dialog_add_button(GTK_DIALOG(dialog), "Yes", GTK_RESPONSE_YES);
            gtk_dialog_add_button(GTK_DIALOG(dialog), "No", GTK_RESPONSE_NO);
            break;
    }
    // Enter picks this response, so the box answers Yes or OK by default.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                    buttons == MessageButtons::YesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
    gtk_window_set_position(GTK_WINDOW(dialog), owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    switch (response) {
        case GTK_RESPONSE_OK: return MessageResult::Ok;
        case GTK_RESPONSE_YES: return MessageResult::Yes;
        case GTK_RESPONSE_NO: return MessageResult::No;
        // The Cancel button has no case of its own and lands here together with Escape and the
        // window's close button; the button set then decides the result.
        default: break;
    }
    if (buttons == MessageButtons::Ok) return MessageResult::Ok;
    return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Cancel;
}

}  // namespace tessaly::ui
