#pragma once
// Fonts and text drawing with Pango on Cairo. A font is named by its face and its size in tenths of a
// point (90 = 9 pt), as the dialog code names them; fontconfig substitutes a face it does not have.

#include <cairo.h>

#include <string>

#include "ui/Geometry.h"

namespace tessaly::ui {

struct Font {
    std::string face = "Tahoma";
    int pointTenths = 90;
    bool bold = false;
};

enum class HAlign { Left, Center, Right };

struct TextStyle {
    Font font;
    Color color;
    HAlign align = HAlign::Left;
    bool centerVertically = false;  // otherwise the text starts at the box's top
    bool endEllipsis = false;       // one line cut with "..." at the box's width
};

// Draws one line of UTF-8 text into the box, clipped to it.
void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, const Rect& box);

// Width and height in pixels of one line of text in the font.
Size measureText(const std::string& text, const Font& font);

}  // namespace tessaly::ui
