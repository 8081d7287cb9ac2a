/*
 * Checks what can be read from a TeX font's name alone: its text style, the maths alphabet it
 * stands for, whether it draws pictures, and whether it counts as a maths font. Both tests mostly
 * walk a local table of names and expected answers, and pass the name to each failure message so
 * that the failing row can be found. The tables mix upper and lower case, and pair accepted names
 * with near misses that must be refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "extract/TexFontNames.h"

namespace tessaly {
namespace {

TEST(TexFontNames, TheCodeInATexFontsNameGivesItsStyle) {
    const struct {
        const char16_t* name;
        // Values are positional and the trailing ones keep their defaults, so {true, false, false,
        // true} for SFSX1440 means bold sans. An empty optional means the name is not recognised,
        // which differs from TexFontStyle{}, a recognised font with a plain style.
        std::optional<TexFontStyle> style;  // bold, italic, small caps, sans, typewriter
    } cases[] = {
        {u"SFBX1095", TexFontStyle{true}},
        {u"SFSX1440", TexFontStyle{true, false, false, true}},
        {u"SFRM1095", TexFontStyle{}},
        {u"SFTI1000", TexFontStyle{false, true}},
        {u"ecsl1200", TexFontStyle{false, true}},
        {u"tctt1000", TexFontStyle{false, false, false, false, true}},
        {u"CMCSC10", TexFontStyle{false, false, true}},
        {u"CMMI10", TexFontStyle{false, true}},
        {u"CMBX12", TexFontStyle{true}},
        {u"lmssbx10", TexFontStyle{true, false, false, true}},
        {u"LMTTI10", TexFontStyle{false, true, false, false, true}},
        {u" CMR10 ", TexFontStyle{}},
        {u"CMR", std::nullopt},           // no design size: not a TeX font's name
        {u"Arial12", std::nullopt},       // a size after a name TeX does not use
        {u"SFZZ1000", std::nullopt},      // a code cm-super does not have
        {u"10", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<TexFontStyle> found = texFontStyle(c.name);
        // Copies each UTF-16 unit into a char so the name can be streamed in messages; this keeps
        // the text intact only because the names are ASCII.
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        // This has to be an ASSERT: it ends the test on a mismatch, so c.style is never
        // dereferenced below while empty.
        ASSERT_EQ(found.has_value(), c.style.has_value()) << name;
        if (!found) continue;
        EXPECT_EQ(found->bold, c.style->bold) << name;
        EXPECT_EQ(found->italic, c.style->italic) << name;
        EXPECT_EQ(found->smallCaps, c.style->smallCaps) << name;
        EXPECT_EQ(found->sans, c.style->sans) << name;
        EXPECT_EQ(found->typewriter, c.style->typewriter) << name;
    }
}

TEST(TexFontNames, MathsFontsNameTheirAlphabetAndTheFontsThatDrawPictures) {
    const struct {
        const char16_t* name;
        MathAlphabet alphabet;
        // Independent of the alphabet: CMEX10 has kNone yet draws pictures, while CMMI10 has kNone
        // and does not.
        bool drawsPictures;
    } cases[] = {
        {u"CMSY10", MathAlphabet::kScript, false},       {u"cmbsy7", MathAlphabet::kScript, false},
        {u"txsys", MathAlphabet::kScript, false},        {u"EUFM10", MathAlphabet::kFraktur, false},
        {u"MSBM10", MathAlphabet::kDoubleStruck, false}, {u"CMMI10", MathAlphabet::kNone, false},
        {u"CMEX10", MathAlphabet::kNone, true},          {u"txexs", MathAlphabet::kNone, true},
        {u"LINE10", MathAlphabet::kNone, true},          {u"LCIRCLEW10", MathAlphabet::kNone, true},
        {u"Line", MathAlphabet::kNone, false},  // a font named Line is no TeX picture font
        {u"CMEX", MathAlphabet::kNone, false},           {u"Arial", MathAlphabet::kNone, false},
    };
    for (const auto& c : cases) {
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(mathAlphabetOf(c.name), c.alphabet) << name;
        EXPECT_EQ(texFontDrawsPictures(c.name), c.drawsPictures) << name;
    }
    // The maths fonts whose glyph names say what each glyph is.
    for (const char16_t* maths : {u"CMSY10", u"CMMI10", u"MSAM10", u"MSBM10", u"rtxmi", u"EUFM10"})
        EXPECT_TRUE(isTexMathsFont(maths));
    // CMEX10 is refused here although it draws pictures above, so the two predicates must not be
    // merged.
    for (const char16_t* text : {u"CMR10", u"SFRM1095", u"CMEX10", u"Times"}) EXPECT_FALSE(isTexMathsFont(text));
}

}  // namespace
}  // namespace tessaly
