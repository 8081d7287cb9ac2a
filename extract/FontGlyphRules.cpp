#include "extract/FontGlyphRules.h"

#include <unicode/uchar.h>

#include <cstring>

#include "GfxFont.h"
#include "GlobalParams.h"
#include "extract/FontMapping.h"
#include "extract/TexGlyphNames.h"
#include "goo/GooString.h"

namespace tessaly {

namespace {

constexpr CharCode kSimpleFontCodes = 256;

std::string lowerAsciiName(const std::u16string& name) {
    std::string lower;
    for (char16_t unit : name) {
        if (unit == u' ') continue;
        if (unit > 0x7F) return {};
        lower += static_cast<char>(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
    }
    return lower;
}

// A combining or enclosing mark: drawn over another character, nothing on its own.
bool isPlacedMark(char32_t c) {
    const int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

FontGlyphRules::FontGlyphRules(const std::shared_ptr<GfxFont>& font) : font_(font) {
    if (!font_) return;
    const std::string bytes = font_->getName() ? *font_->getName() : std::string();
    const NormalizedFontName normalized = normalizeFontName(bytes);
    // Only an embedded program has outlines to draw; the glyphs of a font without one stay text.
    Ref program;
    const bool embedded = font_->getEmbeddedFontID(&program);
    drawsPictures_ = texFontDrawsPictures(normalized.name) && embedded;
    if (font_->isCIDFont() || font_->hasToUnicodeCMap()) return;
    byGlyphName_ = true;
    const std::string lowerName = lowerAsciiName(normalized.name);
    if (texGlyphListHasFont(lowerName)) texName_ = lowerName;
    alphabet_ = mathAlphabetOf(normalized.name);
    drawsNamelessGlyphs_ = embedded && isTexMathsFont(normalized.name);
}

const char* FontGlyphRules::glyphName(CharCode code) const {
    if (!byGlyphName_ || code >= kSimpleFontCodes) return nullptr;
    const char* name = static_cast<const Gfx8BitFont*>(font_.get())->getCharName(static_cast<int>(code));
    return name && *name ? name : nullptr;
}

FontGlyphRules::GlyphReading FontGlyphRules::read(CharCode code) const {
    if (drawsPictures_) return {true, {}};
    const char* name = glyphName(code);
    if (!name) return {};
    if (alphabet_ != MathAlphabet::kNone && std::strlen(name) == 1 && isAsciiLetter(name[0]))
        return {false, std::u32string(1, mathAlphabetLetter(static_cast<char32_t>(name[0]), alphabet_))};
    // A name the core knows keeps the core's reading, unless the list has an entry for this font.
    if (globalParams && globalParams->mapNameToUnicodeText(name) != 0)
        return {false, texName_.empty() ? std::u32string() : texGlyphText(texName_, name, GlyphListEntries::kFontOnly)};
    std::u32string text = texGlyphText(texName_, name);
    // A mark that TeX places over or around another glyph by its own position (the circle of
    // \textcircled, accents over maths letters) has no character of its own to stand in its place.
    if (drawsNamelessGlyphs_ &&
        (text.empty() || (text.size() == 1 && text[0] != kNegationOverlay && isPlacedMark(text[0]))))
        return {true, {}};
    return {false, std::move(text)};
}

}  // namespace tessaly
