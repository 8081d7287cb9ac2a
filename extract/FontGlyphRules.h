#pragma once
// What the glyphs of a font stand for where the font itself does not say: fonts without a
// Unicode map of their own whose glyph names the PDF core does not know (TeX's maths and symbol
// fonts), the letters of maths alphabets, and fonts whose glyphs are drawings rather than text.
// The text collector and the drawing device ask the same rules, so a glyph is either written or
// drawn, never both.

#include <memory>
#include <string>

#include "CharTypes.h"
#include "extract/TexFontNames.h"

class GfxFont;

namespace tessaly {

class FontGlyphRules {
public:
    explicit FontGlyphRules(const std::shared_ptr<GfxFont>& font);

    // The font these rules were made for (held, so that its address is not reused meanwhile).
    const std::shared_ptr<GfxFont>& font() const { return font_; }

    // The glyphs are drawings, and the font has a program to draw them from: the slide draws
    // them, and no text stands for them.
    bool drawsPictures() const { return drawsPictures_; }

    struct GlyphReading {
        // The glyph is drawn, not written: every glyph of a font that draws pictures, and in TeX's
        // maths fonts with a program a glyph whose name stands for no character (the stem of
        // "mapsto", drawn before an arrow) or for a combining mark TeX places itself (the circle of
        // \textcircled, an accent over a letter); the negation slash is joined instead.
        bool drawn = false;
        // The text the glyph stands for by its name, where that replaces what the core decoded;
        // empty where the core's decoding stands (and for a drawn glyph).
        std::u32string text;
    };
    GlyphReading read(CharCode code) const;
    // The same as read(code).drawn, without reading the glyphs of fonts that draw none.
    bool drawsGlyph(CharCode code) const { return drawsPictures_ || (drawsNamelessGlyphs_ && read(code).drawn); }

private:
    const char* glyphName(CharCode code) const;  // nullptr where the font's glyphs have no names here

    std::shared_ptr<GfxFont> font_;
    bool byGlyphName_ = false;  // a simple font without its own Unicode map
    std::string texName_;       // the font's name in lower case ("cmsy10") where the list has entries for it alone
    MathAlphabet alphabet_ = MathAlphabet::kNone;
    bool drawsPictures_ = false;
    bool drawsNamelessGlyphs_ = false;  // a TeX maths font with an embedded program
};

}  // namespace tessaly
