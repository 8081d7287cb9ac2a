#pragma once
// The text of TeX's glyphs. TeX's maths, symbol and extension fonts come with built-in encodings
// whose glyph names ("angbracketleft", "negationslash", "element") the standard glyph list does
// not know, so the PDF core passes their codes through as the letters of those slots ("h", "6",
// "2"). pdfTeX's glyph list names them all; the build turns it into a table (TexGlyphList.cmake).

#include <string>
#include <string_view>

#include "extract/TexFontNames.h"
#include "extract/TextLayout.h"

namespace tessaly {

// Which entries of pdfTeX's glyph list a look-up reads.
enum class GlyphListEntries { kAll, kFontOnly };

// The code points pdfTeX's glyph list gives the glyph `glyphName`: the list's entry for the font
// `fontName` alone first ("cmsy10", lower case, with its design size), then (for kAll) its entry
// for every font; empty when it has none.
std::u32string texGlyphText(std::string_view fontName, std::string_view glyphName,
                            GlyphListEntries entries = GlyphListEntries::kAll);

// Whether pdfTeX's glyph list has entries for the font `fontName` alone ("cmsy10").
bool texGlyphListHasFont(std::string_view fontName);

// What TeX's negation slash ("\not") stands for: U+0338 COMBINING LONG SOLIDUS OVERLAY, drawn
// over the symbol after it.
constexpr char32_t kNegationOverlay = 0x0338;

// `symbol` with the negation overlay: the negated symbol as one character where Unicode has it
// (≠ for =, ∉ for ∈, ≢ for ≡), else `symbol` followed by the overlay.
std::u16string negatedSymbol(char16_t symbol);

// The letter `letter` (A-Z or a-z) in a maths alphabet: a Mathematical Alphanumeric Symbol, or
// the Letterlike Symbol that Unicode has in its place (ℬ, ℭ, ℝ...). Any other character, and
// every character of MathAlphabet::kNone, stays as it is.
char32_t mathAlphabetLetter(char32_t letter, MathAlphabet alphabet);

// Puts the page's negation slashes on the symbols they are drawn over. A slash is a record whose
// text ends in the overlay (usually a record of its own, in the symbol font, before the symbol in
// another font); the symbol is the next character on its baseline that starts within an em of
// the slash. The slash and the symbol become the negated symbol; a slash with no symbol under it
// is written as the slash it looks like ('/'). Records left without text are released and removed.
void joinNegationSlashes(TextRecordList& records);

}  // namespace tessaly
