#pragma once
// A multi-line, read-only text box with a vertical scroll bar (GtkTextView in a scrolled window):
// the release notes. Text is UTF-8; "\r\n" and "\n" both end a line.

#include <string>

#include "ui/Text.h"
#include "ui/Widget.h"

namespace tessaly::updater {

class NotesBox : public ui::Widget {
public:
    explicit NotesBox(const ui::Font& font);

    void setText(const std::string& text);
    std::string text() const;

private:
    GtkWidget* view_;
};

}  // namespace tessaly::updater
