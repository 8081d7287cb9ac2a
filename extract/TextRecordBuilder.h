#pragma once
// Turns what the text collector saw of one shown string into one text record: the text rules
// (skipped strings, the special single bytes), the style from the font, the conversion of the
// user-space geometry to device space, the text direction and the word-box fallback.
//
// Everything here is plain data in, record out, so the rules can be exercised without the PDF
// core; the collector fills the inputs from the core's graphics state.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/CKS_TextFontInfo.h"
#include "extract/FontFamilies.h"
#include "records/Geometry.h"

namespace tessaly {

// The bounding box, in device space, of the glyphs of a shown string (see TextCollector). All
// zero when the string drew no visible glyph.
struct WordBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool empty = true;  // no glyph has been added yet

    void add(double x0, double y0, double x1, double y1);
    bool isPoint() const { return left == right && top == bottom; }
};

// What the hooks gathered while the string was shown.
struct StringCapture {
    std::string bytes;    // the string's bytes as the content stream gives them
    std::u16string text;  // decoded text (appendDecodedCharacter for each drawn character)
    double startX = 0.0;  // text position at the start, plus the rise offset (user space)
    double startY = 0.0;
    double endY = 0.0;            // text position's y after the string (user space, no rise)
    double advance = 0.0;         // sum of |x advance| of the drawn characters (user space)
    double deviceAdvanceX = 0.0;  // the characters' advances summed as a vector, in device space
    double deviceAdvanceY = 0.0;
    WordBox wordBox;  // device space
    // For each UTF-16 unit of `text`: the |x advance| (user space) of the character it belongs to,
    // on the character's first unit, 0 on its others; a character without a mapping adds its
    // advance to the unit before it, or to `leadingAdvance` when there is none.
    std::vector<double> unitAdvances;
    double leadingAdvance = 0.0;
    bool drawnGlyphs = false;  // some glyphs were left to the drawing device (FontGlyphRules)
};

// The graphics state and font when the string ended.
struct ShownStringState {
    double fontSize = 0.0;             // operand of the font-setting operator
    double transformedFontSize = 0.0;  // font size as rendered
    double ascent = 0.0;               // fractions of the em, as the core reports them
    double descent = 0.0;
    AffineMatrix ctm{};
    AffineMatrix textMatrix{};
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    int red = 0;  // fill colour bytes (colorByte)
    int green = 0;
    int blue = 0;
    bool forceBold = false;  // font descriptor flags
    bool italic = false;
    bool heavyWeight = false;  // the font descriptor's FontWeight is 600 or more
    std::string fontName;   // the font's base name as stored (usually UTF-8), empty when it has none
    FontTraits fontTraits;  // descriptor flags and character collection, for the slide's family
};

// Appends one character's Unicode mapping to `text` as UTF-16: every value of the mapping, the
// ligature U+FB01 as the two letters "fi", values above U+FFFF as surrogate pairs. Values that
// are no Unicode scalar value are left out.
void appendDecodedCharacter(std::u16string& text, const std::uint32_t* unicode, int count);

// A colour component of the core (16.16 fixed point, 0 to 1.0) as a byte 0-255.
int colorByte(int component);

// The record for the string, or nullptr when the string makes none. The caller owns the record.
CKS_TextFontInfo* buildTextRecord(const StringCapture& capture, const ShownStringState& state);

// The text direction of text space mapped by `textMatrix` then `ctm`, in degrees clockwise on
// the page, 0 <= rotation < 360; and whether that mapping draws the text mirrored.
struct TextDirection {
    double rotation = 0.0;
    bool mirrored = false;
};
TextDirection textDirection(const AffineMatrix& textMatrix, const AffineMatrix& ctm);

}  // namespace tessaly
