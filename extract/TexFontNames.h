#pragma once
// The style a TeX font's name announces. TeX fonts name their weight and shape in a short code
// instead of words: Computer Modern "cmbx10" is bold, "cmti10" italic, "cmcsc10" small capitals,
// "cmss10" sans serif; the EC, TC and cm-super fonts put the code after their prefix ("ecbx1095",
// "SFSX1440"); Latin Modern's Type 1 fonts after "lm" ("lmssbx10", "lmtti10"); a design size in
// digits ends the name. The name mapping's word rules ("Bold", "Italic") do not see these.

#include <optional>
#include <string_view>

namespace tessaly {

struct TexFontStyle {
    bool bold = false;
    bool italic = false;  // italic, slanted or oblique
    bool smallCaps = false;
    bool sans = false;
    bool typewriter = false;
};

// The style of a TeX font from its name after the name mapping's normalisation ("SFBX1095",
// "CMMI10", "lmssbx10"); none for a name that is no TeX font's.
std::optional<TexFontStyle> texFontStyle(std::u16string_view normalizedName);

// The alphabet whose letters a TeX maths font draws in the slots of the Latin letters: the
// calligraphic capitals of the maths symbol fonts (cmsy, cmbsy), Euler Script and Fraktur, the
// blackboard bold of msbm, Ralph Smith's script.
enum class MathAlphabet { kNone, kScript, kFraktur, kDoubleStruck };
MathAlphabet mathAlphabetOf(std::u16string_view normalizedName);

// Whether the name is one of TeX's maths or symbol fonts (Computer Modern's and its look-alikes'
// maths italic and symbol fonts, the AMS and Euler fonts): fonts whose glyph names tell what each
// glyph is.
bool isTexMathsFont(std::u16string_view normalizedName);

// Whether a TeX font draws pictures rather than text: the extension fonts (big delimiters,
// radicals, big operators in pieces that no character draws) and LaTeX's picture-mode fonts
// (the lines, arrow heads and circles of a diagram).
bool texFontDrawsPictures(std::u16string_view normalizedName);

}  // namespace tessaly
