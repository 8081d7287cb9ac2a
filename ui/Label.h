#pragma once
// A static text painted on a transparent background. Without a click action a press on the label
// passes to the panel behind it (and so moves the window like any empty panel area).

#include <functional>
#include <string>

#include "ui/Text.h"
#include "ui/Widget.h"

namespace tessaly::ui {

class Label : public Widget {
public:
    explicit Label(std::string text = {}, TextStyle style = {});

    void setText(std::string text);
    const std::string& text() const { return text_; }
    void setStyle(const TextStyle& style);
    const TextStyle& style() const { return style_; }
    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

private:
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer self);

    std::string text_;
    TextStyle style_;
    std::function<void()> onClick_;
};

}  // namespace tessaly::ui
