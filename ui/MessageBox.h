#pragma once
// Modal message boxes: the text, the caption as the window title, the buttons and an icon.
// Returns which button closed the box; closing the box otherwise counts as Cancel (or No, or OK when
// OK is the only button), as on the original platform.

#include <gtk/gtk.h>

#include <string>

namespace tessaly::ui {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

MessageResult messageBox(GtkWindow* owner, const std::string& text, const std::string& caption,
                         MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);

}  // namespace tessaly::ui
