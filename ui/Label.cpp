/*
 * Paints one text over the widget's whole area and optionally reacts to a press. Changing the text
 * or style asks for a repaint, which reads the stored values again.
 */
#include "ui/Label.h"

namespace tessaly::ui {

Label::Label(std::string text, TextStyle style)
    : Widget(gtk_drawing_area_new()), text_(std::move(text)), style_(std::move(style)) {
    gtk_widget_add_events(gtk(), GDK_BUTTON_PRESS_MASK);
    g_signal_connect(gtk(), "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(gtk(), "button-press-event", G_CALLBACK(onPress), this);
}

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

void Label::setStyle(const TextStyle& style) {
    style_ = style;
    invalidate();
}

gboolean Label::onDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* label = static_cast<Label*>(self);
    TextStyle style = label->style_;
    // Only this local copy turns grey, so the label's own colour returns once it is sensitive
    // again.
    if (!gtk_widget_is_sensitive(widget)) style.color = {160, 160, 160};
    drawText(cr, label->text_, style,
             {0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)});
    return TRUE;
}

gboolean Label::onPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* label = static_cast<Label*>(self);
    if (!label->onClick_) return FALSE;  // passes to the panel
    // The action runs on the press itself; other buttons and double-click events are swallowed
    // without running it.
    if (event->button == GDK_BUTTON_PRIMARY && event->type == GDK_BUTTON_PRESS) label->onClick_();
    return TRUE;
}

}  // namespace tessaly::ui
