#pragma once
// The text record: one string shown on a page, as the text collector builds it and the page
// layout completes it with line, section and column fields.
//
// A KSObject: created with `new` and a retain count of 1, released by its owner (the text
// collector's record list). Its className is "KSObject" like every class that declares no name
// of its own.
//
// All coordinates are device-space points of the 72 dpi rendering (top-left origin, y downward);
// "top" is the smaller y.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/KSObject.h"

namespace tessaly {

// One column rectangle of a multi-column section, in points.
struct ColumnRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class CKS_TextFontInfo : public KSObject {
public:
    // Number of column rectangles a section head can carry.
    static constexpr int kMaxColumnRects = 16;

    // Every number 0 and every string empty, except `columnCount` 1.
    CKS_TextFontInfo() = default;
    ~CKS_TextFontInfo() override = default;

    // Copying takes every field, strings included (the layout swaps record contents and makes gap
    // fillers from copies). The retain count is not copied: a copy is a new object.
    CKS_TextFontInfo(const CKS_TextFontInfo& other) = default;
    CKS_TextFontInfo& operator=(const CKS_TextFontInfo& other) = default;

    // A new record with every field of this one and a retain count of 1, owned by the caller.
    CKS_TextFontInfo* copy() const override;

    std::u16string text;      // the string's text
    std::u16string fontName;  // font family for the slide (from the font name mapping)

    int colorRed = 0;  // fill colour, 0-255 each
    int colorGreen = 0;
    int colorBlue = 0;

    double fontSize = 0.0;  // font size as rendered (scaled by text matrix and CTM)
    std::uint8_t bold = 0;  // 0 or 1
    std::uint8_t italic = 0;
    std::uint8_t smallCaps = 0;   // 1 when the font draws small capitals for the lower-case letters
    std::uint8_t fixedPitch = 0;  // 1 when the font sets every glyph at one pitch (a typewriter face)

    double x = 0.0;  // start point of the string
    double baseline = 0.0;
    double top = 0.0;     // ascent line
    double bottom = 0.0;  // descent line
    double emTop = 0.0;   // top of the em square at the baseline
    double emBottom = 0.0;
    double width = 0.0;   // horizontal advance of the string
    double height = 0.0;  // fontSize * (|descent| + |ascent|)
    double pageWidth = 0.0;
    double pageHeight = 0.0;

    std::array<double, 6> ctm{};         // transformation matrix when the string was shown
    std::array<double, 6> textMatrix{};  // text matrix when the string was shown

    double rotation = 0.0;  // text direction in degrees, 0 <= rotation < 360, clockwise
    int mirrored = 0;       // 1 when the text is drawn mirrored

    // Where the string starts and how far it advances along its own direction, in device points:
    // the geometry of turned text (rotated or mirrored), whose x and width above describe its glyph
    // box on the page instead.
    double startX = 0.0;
    double startY = 0.0;
    double advance = 0.0;

    // Set on the first record of a line.
    double lineWidth = 0.0;
    double lineTop = 0.0;
    double lineBottom = 0.0;
    double lineEmTop = 0.0;
    double lineEmBottom = 0.0;

    int sectionStart = 0;  // 1 when this record's line starts a new section
    int columnCount = 1;   // on a section's first record: number of columns

    // On a section's first record (and copied to the first record of every line placed by them):
    // the column rectangles, sorted by x.
    std::array<ColumnRect, kMaxColumnRects> columnRects{};

    // Upright text measured along its advance: the device x where the character holding each
    // UTF-16 unit of `text` starts, and then where the last one ends (text.size() + 1 values, the
    // first x, the last x + width). Empty when unknown (text placed by its glyph box, text the
    // collector changed). The page layout does not keep it in step with the text it changes; the
    // table detection, which runs before it, splits strings that run over several cells with it.
    std::vector<float> characterStarts;
};

static_assert(sizeof(ColumnRect) == 4 * sizeof(float), "a column rectangle is four packed floats");

}  // namespace tessaly
