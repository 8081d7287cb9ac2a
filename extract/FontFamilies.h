#pragma once
// The family a slide names for a PDF font: one that PowerPoint users have (the families that
// ship with Windows, Office or macOS), chosen after the font name mapping.
//
// The name mapping (FontMapping.h) cleans a PDF font name and maps a few dozen known names; what
// it returns is often still a PostScript name that no viewer has ("LMSans10 Regular Identity H",
// "NimbusSanL Regu", "CMR10", "Arial MT"), and a viewer then draws the text in its default font.
// resolveViewerFamily finishes the cleaning (encoding suffixes, style and vendor tails, TeX design
// sizes), maps the name through metric-compatible equivalences (Liberation, Nimbus, TeX Gyre...
// to Arial, Times New Roman, Courier New; Carlito to Calibri; Caladea to Cambria) and a table of
// nearest families, and for a name it still does not know takes a family from what the PDF says
// about the font (fixed pitch, serif, symbolic) and from the script of the text.

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// What the PDF says about a font, besides its name.
struct FontTraits {
    bool fixedPitch = false;  // font descriptor flag FixedPitch
    bool serif = false;       // font descriptor flag Serif
    bool symbolic = false;    // font descriptor flag Symbolic
    std::string collection;   // a CID font's character collection ("Adobe-GB1", "Adobe-Japan1"...), else empty
};

// The family for the slide. `mappedFamily` is what mapFontFamily returned; `text` is the text the
// font draws in this string (its script picks the family of Chinese, Japanese and Korean fonts,
// and tells symbol-encoded text from Unicode text). The result is always one of viewerFamilies().
std::u16string resolveViewerFamily(std::u16string_view mappedFamily, const FontTraits& traits,
                                   std::u16string_view text);

// Every family resolveViewerFamily can return.
const std::vector<std::u16string>& viewerFamilies();

// Whether the viewer family sets every glyph at one pitch (Courier New, Consolas, Lucida Console).
bool isFixedPitchFamily(std::u16string_view family);

// A font name as UTF-8. Names are UTF-8 in most PDFs; producers on Chinese, Japanese and Korean
// systems store them in their legacy code page (GBK, Big5, Shift-JIS, Korean), which is decoded
// here: the code page of the font's character collection first, then the others, preferring a
// reading that names a known family. Bytes that are valid UTF-8 are returned unchanged; bytes
// that no code page reads are returned unchanged too (the name mapping then shows U+FFFD).
std::string decodeFontNameBytes(std::string_view bytes, std::string_view collection);

}  // namespace tessaly
