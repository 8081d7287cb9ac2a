// Font names taken from the corpus, through the name mapping and the viewer-family resolution,
// as the text records get them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "extract/FontFamilies.h"
#include "extract/FontMapping.h"
#include "platform/TextConvert.h"

namespace tessaly {
namespace {

// Follows a PDF font name to the family written for it: the name's bytes are decoded with the help
// of the character collection, the result is normalized, mapped to a family, and finally resolved
// to one that viewers have, using the font's traits and a sample of its text. The steps depend on
// this order, since each works on the output of the one before. One table checks the whole chain
// and another the decoding alone, with two legacy names then taken through to their families.
std::u16string slideFamily(const std::string& pdfName, const FontTraits& traits, std::u16string_view text) {
    const NormalizedFontName normalized = normalizeFontName(decodeFontNameBytes(pdfName, traits.collection));
    return resolveViewerFamily(mapFontFamily(normalized.name), traits, text);
}

// One row of the table: the name as the PDF holds it, the traits and sample text that go with it,
// and the family expected at the end.
struct FamilyCase {
    const char* pdfName;
    FontTraits traits;
    std::u16string text;
    std::u16string family;
};

// These helpers fill the traits by position: fixed pitch, serif, symbolic, then the character
// collection. Each sets just one of them, so a row shows which single hint it relies on; an empty
// pair of braces in a row gives no hint.
FontTraits serif() { return {false, true, false, ""}; }
FontTraits fixed() { return {true, false, false, ""}; }
FontTraits symbolic() { return {false, false, true, ""}; }
FontTraits collection(const char* name) { return {false, false, false, name}; }

TEST(FontFamilies, CorpusNamesBecomeFamiliesViewersHave) {
    // Name, traits and text can each decide the outcome. Symbol with the private-use character
    // U+F03D keeps its family, while SymbolMT with a Greek beta goes to Cambria Math. For the name
    // Unknown, Hangul text and the serif trait lead to Batang, and for an empty name the
    // fixed-pitch trait alone turns Arial into Courier New.
    const FamilyCase cases[] = {
        // Metric-compatible clones and vendor spellings
        {"ABCDEF+NimbusSanL-Regu", {}, u"Text", u"Arial"},
        {"NimbusRomNo9L-ReguItal", {}, u"Text", u"Times New Roman"},
        {"NimbusRomNo9L-Regu-Slant_167", {}, u"Text", u"Times New Roman"},
        {"NimbusMonL-Regu", fixed(), u"Text", u"Courier New"},
        {"LiberationSerif", {}, u"Text", u"Times New Roman"},
        {"LiberationSans-BoldItalic", {}, u"Text", u"Arial"},
        {"TeXGyreTermes-Regular", {}, u"Text", u"Times New Roman"},
        {"Arial-BoldMT", {}, u"Text", u"Arial"},  // the name mapping leaves "Arial MT"
        {"CourierNewPSMT", {}, u"Text", u"Courier New"},
        {"Times-Roman", {}, u"Text", u"Times New Roman"},
        {"BookAntiqua-Bold", {}, u"Text", u"Book Antiqua"},
        {"BookmanOldStyle", {}, u"Text", u"Bookman Old Style"},
        {"URWGothicL-Book", {}, u"Text", u"Century Gothic"},
        {"Tahoma,Bold", {}, u"Text", u"Tahoma"},
        {"ComicSansMS", {}, u"Text", u"Comic Sans MS"},
        {"Calibri-Bold", {}, u"Text", u"Calibri"},
        {"DejaVuSans-Oblique", {}, u"Text", u"Verdana"},
        {"DejaVuSansMono", fixed(), u"Text", u"Courier New"},
        // TeX fonts: design sizes, CID encodings and style words go
        {"ABCDEF+CMR10", symbolic(), u"Text", u"Cambria"},
        {"CMBX12", symbolic(), u"Text", u"Cambria"},
        {"SFRM1095", symbolic(), u"Text", u"Cambria"},
        {"CMMI10", symbolic(), u"x", u"Cambria"},
        {"CMSS10", symbolic(), u"Text", u"Calibri"},
        {"CMTT10", symbolic(), u"Text", u"Courier New"},
        {"LMSans10-Regular-Identity-H", {}, u"Text", u"Calibri"},
        {"LMRoman10-Regular-Identity-H-Identity-H", {}, u"Text", u"Cambria"},
        {"LMMono10-Regular-Identity-H", fixed(), u"Text", u"Courier New"},
        {"LinLibertineT", {}, u"Text", u"Cambria"},
        {"MinionPro-Regular", {}, u"Text", u"Cambria"},
        {"rtxmi7", symbolic(), u"x", u"Times New Roman"},
        {"CMSY10", symbolic(), u"\u2192", u"Cambria Math"},
        {"MSBM10", symbolic(), u"\u211D", u"Cambria Math"},
        {"txsys", symbolic(), u"\u2264", u"Cambria Math"},
        // Symbol fonts keep their own code points, Unicode signs go to a family that has them
        {"Symbol", symbolic(), u"\uF03D", u"Symbol"},
        {"SymbolMT", symbolic(), u"\u03B2", u"Cambria Math"},
        {"MTExtra", symbolic(), u"\uF072", u"MT Extra"},
        {"Wingdings-Regular", symbolic(), u"\uF0A7", u"Wingdings"},
        {"OpenSymbol", symbolic(), u"\u25CF", u"Segoe UI Symbol"},
        // Chinese, Japanese and Korean fonts
        {"ABCDEE+FandolHei-Regular-Identity-H", collection("Adobe-GB1"), u"\u4E2D\u6587", u"\u9ED1\u4F53"},
        {"FandolSong-Regular", {}, u"\u4E2D", u"\u5B8B\u4F53"},
        {"BCDEEE+SimSun", {}, u"\u4E2D", u"\u5B8B\u4F53"},  // the name mapping's own table
        {"ABCDEE+\xE5\xAE\x8B\xE4\xBD\x93", {}, u"\u4E2D", u"\u5B8B\u4F53"},
        {"ABCDEE+\xE7\xAD\x89\xE7\xBA\xBF", {}, u"\u4E2D", u"\u7B49\u7EBF"},
        {"AdobeSongStd-Light", {}, u"\u4E2D", u"\u5B8B\u4F53"},
        {"IPAPGothic", {}, u"\u3042", u"MS PGothic"},
        {"XYZMing-Light", collection("Adobe-CNS1"), u"\u4E2D", u"PMingLiU"},
        {"Unknown-W3", {}, u"\u3042\u3044", u"MS PGothic"},
        {"Unknown", serif(), u"\uD55C\uAE00", u"Batang"},
        // Nothing known: what the PDF says about the font
        {"MSTT318e95079o134044S00", serif(), u"Text", u"Times New Roman"},
        {"", fixed(), u"Text", u"Courier New"},
        {"", {}, u"Text", u"Arial"},
        {"T3Font_0", symbolic(), u"Text", u"Arial"},  // TeX fonts are all symbolic: not enough alone
    };
    for (const FamilyCase& c : cases) {
        const std::u16string family = slideFamily(c.pdfName, c.traits, c.text);
        // Both sides are converted to UTF-8, so a mismatch is reported as ordinary strings along
        // with the PDF name.
        EXPECT_EQ(platform::utf16ToUtf8(family), platform::utf16ToUtf8(c.family)) << c.pdfName;
        const auto& list = viewerFamilies();
        // Besides matching the row, the family must be spelled exactly as in the viewer list. A
        // new row whose expected family is not in that list fails here even when the resolution
        // returns what the row asks for.
        EXPECT_NE(std::find(list.begin(), list.end(), family), list.end()) << c.pdfName;
    }
}

// Decoding changes only the encoding: the subset prefix "ABCDEF+" and the suffix ",Bold" come
// through untouched, as removing them is left to later steps.
TEST(FontFamilies, NamesInLegacyCodePagesAreDecoded) {
    struct Case {
        const char* bytes;
        const char* collection;
        const char* utf8;
    };
    // The collection tells which code page the bytes are in, because the same bytes can be valid
    // in several. The first row has no collection and still has to be read as GBK, and plain ASCII
    // must come back as it was.
    const Case cases[] = {
        {"ABCDEF+\xCB\xCE\xCC\xE5", "", "ABCDEF+\xE5\xAE\x8B\xE4\xBD\x93"},       // GBK 宋体
        {"\xBA\xDA\xCC\xE5,Bold", "Adobe-GB1", "\xE9\xBB\x91\xE4\xBD\x93,Bold"},  // GBK 黑体
        {"\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", "Adobe-CNS1",
         "\xE6\x96\xB0\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94"},  // Big5 新細明體
        {"\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", "Adobe-Japan1",
         "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D"},  // Shift-JIS ＭＳ 明朝
        {"Arial", "", "Arial"},                                 // UTF-8 unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(decodeFontNameBytes(c.bytes, c.collection), c.utf8) << c.bytes;
    // And the decoded names reach their families.
    EXPECT_EQ(slideFamily("\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", collection("Adobe-Japan1"), u"\u3042"), u"MS Mincho");
    // The Big5 bytes decode to a Chinese name, which must end as the English family name PMingLiU,
    // the same result as the XYZMing-Light row gets from a Latin name.
    EXPECT_EQ(slideFamily("\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", collection("Adobe-CNS1"), u"\u4E2D"), u"PMingLiU");
}

}  // namespace
}  // namespace tessaly
