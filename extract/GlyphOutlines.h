#pragma once
// The outlines of the glyphs of embedded fonts, read with FreeType: for glyphs the slide draws
// as the page draws them instead of writing them (FontGlyphRules::drawsPictures). Each font
// program is read once and kept until clear().

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CharTypes.h"
#include "extract/TextRecordBuilder.h"

class GfxFont;
class GfxPath;
class XRef;

namespace tessaly {

class GlyphOutlines {
public:
    GlyphOutlines();
    ~GlyphOutlines();
    GlyphOutlines(const GlyphOutlines&) = delete;
    GlyphOutlines& operator=(const GlyphOutlines&) = delete;

    // Appends the outline of the glyph `code` of the simple font `font` to `path`, mapped from
    // the glyph's em square (one unit per em, y up) to user space by `placement`. False when the
    // font has no embedded program FreeType reads, or the glyph is not in it or has no outline.
    bool appendOutline(GfxFont& font, XRef* xref, CharCode code, const AffineMatrix& placement, GfxPath& path);

    // Forgets every font program read (at each page: the fonts' object numbers are the document's).
    void clear();

private:
    struct Face;
    Face* faceOf(GfxFont& font, XRef* xref);

    void* library_ = nullptr;                                     // FT_Library
    std::map<std::pair<int, int>, std::unique_ptr<Face>> faces_;  // by the font program's object number
};

}  // namespace tessaly
