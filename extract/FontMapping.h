#pragma once
// From a PDF font name (PostScript style: "ArialMT", "ABCDEF+Calibri-Bold", "Arial,BoldItalic")
// to the family name of an installed Windows font for the slide, plus the bold and italic flags
// that the name itself announces.

#include <string>
#include <string_view>

namespace tessaly {

struct NormalizedFontName {
    std::u16string name;          // cleaned name, the input of mapFontFamily
    bool boldFromName = false;    // the name contains "bold" (any case)
    bool italicFromName = false;  // the name contains "italic" (any case)
};

// Weight and slant that a font name spells in words the flags above do not read, case-sensitive
// as such names capitalise them: "Ital" (URW's "NimbusRomNo9L-ReguItal"), "Medi" (URW's bold
// weight, as in "NimbusRomNo9L-Medi", not "Medium") and "Demi". "Oblique" stays unread, as for
// the flags.
struct FontNameStyleWords {
    bool bold = false;
    bool italic = false;
};
FontNameStyleWords styleWordsOf(std::u16string_view fontName);

// Decodes the font's base name (UTF-8 bytes; a font without a name passes an empty view), drops
// a subset prefix (everything up to the last '+'), reads the style flags, and cleans the name:
// '-' becomes a space, and "Bold", "Italic" and ',' are removed (case-sensitive, every
// occurrence). "TimesNewRomanPS-BoldMT" becomes "TimesNewRomanPS MT" with the bold flag.
NormalizedFontName normalizeFontName(std::string_view fontNameBytes);

// The Windows family for a cleaned name: the exact-name table, then the substring rules in order
// (the last matching rule wins, over an exact match too); a name that matches nothing comes back
// as it is. The result has no leading or trailing white space.
std::u16string mapFontFamily(std::u16string_view cleanedName);

}  // namespace tessaly
