// Font names as PDFs give them, through normalisation and family mapping.

#include <gtest/gtest.h>

#include <string>

#include "extract/FontMapping.h"

namespace tessaly {
namespace {

struct FontNameCase {
    const char* pdfName;     // UTF-8 bytes as the PDF core gives them
    std::u16string cleaned;  // normalizeFontName's name
    bool bold;               // bold-from-name flag
    bool italic;             // italic-from-name flag
    std::u16string family;   // mapFontFamily of the cleaned name
};

class FontMappingTest : public ::testing::TestWithParam<FontNameCase> {};

TEST_P(FontMappingTest, NormalisesAndMaps) {
    const FontNameCase& c = GetParam();
    const NormalizedFontName normalized = normalizeFontName(c.pdfName);
    EXPECT_EQ(normalized.name, c.cleaned);
    EXPECT_EQ(normalized.boldFromName, c.bold);
    EXPECT_EQ(normalized.italicFromName, c.italic);
    EXPECT_EQ(mapFontFamily(normalized.name), c.family);
}

const FontNameCase kFontNameCases[] = {
    // Exact key, no style.
    {"ArialMT", u"ArialMT", false, false, u"Arial"},
    // The style word goes, the rest is no key: the cleaned name is the family.
    {"Arial-BoldMT", u"Arial MT", true, false, u"Arial MT"},
    // Oblique is no style word; the substring rule still maps Helvetica.
    {"Helvetica-Oblique", u"Helvetica Oblique", false, false, u"Arial"},
    // Subset prefix dropped, CJK family.
    {"BCDEEE+SimSun", u"SimSun", false, false, u"宋体"},
    // Only the part after the last '+' counts.
    {"AAAAAA+BBBBBB+Courier", u"Courier", false, false, u"Courier New"},
    {"TimesNewRomanPS-ItalicMT", u"TimesNewRomanPS MT", false, true, u"Times New Roman"},
    {"Times", u"Times", false, false, u"Times New Roman"},
    {"times", u"times", false, false, u"Times New Roman"},
    {"Times-Roman", u"Times Roman", false, false, u"Times New Roman"},
    // Comma and both style words removed.
    {"Arial,BoldItalic", u"Arial", true, true, u"Arial"},
    // The trailing space left by the removed style word is trimmed from the family only.
    {"ABCDEF+Calibri-Bold", u"Calibri ", true, false, u"Calibri"},
    // Style flags ignore case, the cleaning does not.
    {"Foo-BOLD-ITALIC", u"Foo BOLD ITALIC", true, true, u"Foo BOLD ITALIC"},
    // Keys are matched on the trimmed, lower-cased name.
    {" Courier ", u" Courier ", false, false, u"Courier New"},
    {"Menlo-Regular", u"Menlo Regular", false, false, u"Lucida Console"},
    {"Skia-Regular_Light-Extended", u"Skia Regular_Light Extended", false, false, u"Bookman Old Style"},
    {"Skia-Regular_Light", u"Skia Regular_Light", false, false, u"Calibri"},
    {"AdobeSongStd", u"AdobeSongStd", false, false, u"Adobe 宋体 Std L"},
    {"FONT0000000021F6B356", u"FONT0000000021F6B356", false, false, u"MS PGothic"},
    // Substring rules match anywhere in the key.
    {"KaiTi_GB2312", u"KaiTi_GB2312", false, false, u"华文楷体"},
    {"FZShuTi", u"FZShuTi", false, false, u"方正舒体"},
    {"ABCDEF+GillSansMT-Bold", u"GillSansMT ", true, false, u"Gill Sans MT"},
    // When several rules match, the last one wins.
    {"STFangsong-GillSans", u"STFangsong GillSans", false, false, u"Gill Sans MT"},
    {"STFangsong-Helvetica", u"STFangsong Helvetica", false, false, u"华文仿宋"},
    // An exact key is not a prefix match.
    {"Optima-Regular-Extra", u"Optima Regular Extra", false, false, u"Optima Regular Extra"},
    // UTF-8 names decode to UTF-16; a style word after a CJK name still goes.
    {"宋体-Bold", u"宋体 ", true, false, u"宋体"},
    // Bytes that are not UTF-8 become U+FFFD rather than being dropped.
    {"Bad\xFFName", u"Bad\uFFFDName", false, false, u"Bad\uFFFDName"},
    // A font without a name.
    {"", u"", false, false, u""},
};

INSTANTIATE_TEST_SUITE_P(Table, FontMappingTest, ::testing::ValuesIn(kFontNameCases));

TEST(FontMappingLengthTest, LongNamePassesThroughWhole) {
    // Far beyond the 1024-unit work area a fixed buffer would give: nothing is emptied or cut.
    const std::string longName = "ABCDEF+" + std::string(1500, 'x') + "-Bold";
    const NormalizedFontName normalized = normalizeFontName(longName);
    EXPECT_TRUE(normalized.boldFromName);
    EXPECT_EQ(normalized.name, std::u16string(1500, u'x') + u" ");
    EXPECT_EQ(mapFontFamily(normalized.name), std::u16string(1500, u'x'));
}

TEST(FontMappingStyleWordsTest, UrwAbbreviationsGiveWeightAndSlant) {
    const struct {
        const char16_t* name;  // as normalised
        bool bold;
        bool italic;
    } cases[] = {
        {u"NimbusRomNo9L ReguItal", false, true},  {u"NimbusRomNo9L MediItal", true, true},
        {u"NimbusRomNo9L Medi", true, false},      {u"URWGothicL Demi", true, false},
        {u"Franklin Gothic Medium", false, false},  // Medium is no bold weight
        {u"Helvetica Oblique", false, false},       // as for the italic flag
        {u"Calibri ital", false, false},            // the words are capitalised in such names
    };
    for (const auto& c : cases) {
        const FontNameStyleWords words = styleWordsOf(c.name);
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(words.bold, c.bold) << name;
        EXPECT_EQ(words.italic, c.italic) << name;
    }
}

}  // namespace
}  // namespace tessaly
