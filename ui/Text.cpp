/*
 * Lays text out with Pango and either paints it into a box or reports its pixel size. Drawing and
 * measuring both go through makeLayout(), so they agree on font and paragraph handling, but only
 * drawing sets a width, an alignment and an ellipsis.
 */
#include "ui/Text.h"

#include <pango/pangocairo.h>

namespace tessaly::ui {

namespace {

PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.face.c_str());
    // Pango counts in 1/1024 of a point: 90 tenths give 90 * 1024 / 10 = 9216, or 9 pt.
    // Multiplying first keeps fractions, so 85 gives 8704, exactly 8.5 pt.
    pango_font_description_set_size(description, font.pointTenths * PANGO_SCALE / 10);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return description;
}

// The caller owns the returned layout and must unref it. The layout copies the font description,
// so that is freed here.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const Font& font) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // Line breaks in the text no longer start new paragraphs.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

}  // namespace

void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, const Rect& box) {
    if (text.empty() || box.width <= 0 || box.height <= 0) return;
    // Paired with the restore at the end, so the clip and colour set here do not leak into the
    // caller's later drawing.
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    PangoLayout* layout = makeLayout(cr, text, style.font);
    // Alignment and ellipsis work against this width, which is in Pango units, not pixels.
    pango_layout_set_width(layout, box.width * PANGO_SCALE);
    if (style.endEllipsis) pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    switch (style.align) {
        case HAlign::Left: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
        case HAlign::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
        case HAlign::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    }
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // A box at y 10 with height 26 and text 16 high gives 10 + 5 = 15. Text taller than the box
    // starts above it, and the clip cuts it at both ends.
    const int top = style.centerVertically ? box.y + (box.height - height) / 2 : box.y;
    cairo_set_source_rgb(cr, style.color.r / 255.0, style.color.g / 255.0, style.color.b / 255.0);
    cairo_move_to(cr, box.x, top);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_restore(cr);
}

Size measureText(const std::string& text, const Font& font) {
    // Nothing is drawn; the 1x1 surface only supplies the Cairo context that a layout needs.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = makeLayout(cr, text, font);
    Size size;
    pango_layout_get_pixel_size(layout, &size.width, &size.height);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return size;
}

}  // namespace tessaly::ui
