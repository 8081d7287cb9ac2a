/*
 * Renders shapes and text with Cairo and Pango into PNG files. writePng owns the surface and
 * context, lends the context to the callback, then saves and frees both. roundedRect only adds a
 * path, which the caller still has to fill or stroke, while text also changes the context's source
 * colour. measure and text both go through layoutFor, so a size is taken with the same font
 * settings as the drawing.
 */
#include "skin/Canvas.h"

#include <pango/pangocairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/FileSystem.h"

namespace skin {

namespace {

constexpr const char* kFace = "Tahoma";

// The caller owns the returned layout and must g_object_unref it.
PangoLayout* layoutFor(cairo_t* cr, const std::string& text, double points, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFace);
    // Pango counts font sizes in 1/1024 point, so 9.5 points become 9728.
    pango_font_description_set_size(font, static_cast<int>(points * PANGO_SCALE));
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

bool makeFolders(const std::string& path) {
    const std::string folder = tessaly::platform::parentFolder(path);
    return folder.empty() || tessaly::platform::makeDirectories(folder);
}

bool writePng(const std::string& path, int width, int height, const std::function<void(cairo_t*)>& draw) {
    if (!makeFolders(path)) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    // A surface Cairo could not create is also caught here: drawing on it does nothing and the
    // write returns its error.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

void setColor(cairo_t* cr, Rgb color, double alpha) { cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side, so the corners cannot overlap: 40 x 10 with
    // radius 8 uses 5.
    const double r = std::min(radius, std::min(w, h) / 2);
    // Without a new sub-path, Cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

TextSize measure(const std::string& text, double points, bool bold) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = layoutFor(cr, text, points, bold);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return {double(w), double(h)};
}

void text(cairo_t* cr, const std::string& text, double points, bool bold, Rgb color, double x, double centerY) {
    PangoLayout* layout = layoutFor(cr, text, points, bold);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    setColor(cr, color);
    // Rounded down to a whole pixel: height 15 centred on 20 starts at 12, not 12.5.
    cairo_move_to(cr, x, std::floor(centerY - h / 2.0));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

}  // namespace skin
