/*
 * Builds the release notes view as a GTK text view inside a scrolled window. The base Widget
 * receives the scrolled window, while view_ points at the text view in it, whose buffer holds the
 * text that setText and text work on.
 */
#include "updater/dialog/NotesBox.h"

namespace tessaly::updater {

NotesBox::NotesBox(const ui::Font& font)
    : Widget(gtk_scrolled_window_new(nullptr, nullptr)), view_(gtk_text_view_new()) {
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(gtk()), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(gtk()), GTK_SHADOW_IN);
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view_), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view_), 3);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.face.c_str());
    // Pango counts font sizes in units of 1/PANGO_SCALE point. Multiplying before dividing keeps
    // tenths of a point: 90 gives 90 * 1024 / 10 = 9216, which is 9 points.
    pango_font_description_set_size(description, font.pointTenths * PANGO_SCALE / 10);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_override_font(view_, description);
    G_GNUC_END_IGNORE_DEPRECATIONS
    pango_font_description_free(description);
    gtk_container_add(GTK_CONTAINER(gtk()), view_);
    gtk_widget_show(view_);
}

void NotesBox::setText(const std::string& text) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
    // Replaces the whole contents. The length is in bytes, not characters, as GTK expects for
    // UTF-8.
    gtk_text_buffer_set_text(buffer, text.c_str(), static_cast<int>(text.size()));
}

std::string NotesBox::text() const {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    std::string result = text ? text : "";
    // GTK returns a newly allocated string that the caller owns; result already holds its own
    // copy.
    g_free(text);
    return result;
}

}  // namespace tessaly::updater
