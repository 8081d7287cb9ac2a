// TeX's glyph names read through pdfTeX's glyph list, negated symbols, maths alphabets, and the
// negation slash put on the symbol it is drawn over, on hand-made records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/TexGlyphNames.h"
#include "platform/TextConvert.h"

namespace tessaly {
namespace {

// Checks the glyph-name helpers against tables of literal cases, then the joining of negation
// slashes on small lists of records. For the joining, record() allocates evenly spaced text,
// Records holds one case's pointers, and joinNegationSlashes edits that list in place. The texts
// left over and their character starts are then compared with what the case expects.
TEST(TexGlyphNames, TheGlyphListGivesTexNamesTheirText) {
    const struct {
        const char* font;
        const char* glyph;
        // With kAll a name missing for the font falls back to the general entry, so "phi" in cmr10
        // gives φ; with kFontOnly the same lookup gives empty text.
        GlyphListEntries entries;
        std::u32string text;
    } cases[] = {
        {"cmsy10", "angbracketleft", GlyphListEntries::kAll, U"⟨"},
        {"cmsy10", "negationslash", GlyphListEntries::kAll, U"\u0338"},
        {"", "ff", GlyphListEntries::kAll, U"ff"},        // ligatures as their letters
        {"cmmi10", "phi", GlyphListEntries::kAll, U"ϕ"},  // the font's own entry first
        {"cmr10", "phi", GlyphListEntries::kAll, U"φ"},   // the entry for every font
        {"cmmi10", "phi", GlyphListEntries::kFontOnly, U"ϕ"},
        {"cmr10", "phi", GlyphListEntries::kFontOnly, U""},
        {"cmsy10", "nosuchglyphname", GlyphListEntries::kAll, U""},
        {"cmsy10", "", GlyphListEntries::kAll, U""},
    };
    for (const auto& c : cases) EXPECT_EQ(texGlyphText(c.font, c.glyph, c.entries), c.text) << c.font << " " << c.glyph;
}

TEST(TexGlyphNames, ANegatedSymbolIsOneCharacterWhereUnicodeHasIt) {
    EXPECT_EQ(negatedSymbol(u'='), u"≠");
    EXPECT_EQ(negatedSymbol(u'∈'), u"∉");
    EXPECT_EQ(negatedSymbol(u'≡'), u"≢");
    EXPECT_EQ(negatedSymbol(u'<'), u"≮");
    // No single character exists for a negated x, so the result is the letter followed by the
    // combining slash, two UTF-16 units; callers can't assume a length of one.
    EXPECT_EQ(negatedSymbol(u'x'), u"x\u0338");
}

TEST(TexGlyphNames, MathsAlphabetsHaveTheirLettersAndTheLetterlikeSymbolsInTheirGaps) {
    const struct {
        char32_t letter;
        MathAlphabet alphabet;
        // Unicode leaves gaps in these alphabets: script A is U+1D49C, but the slot after it is
        // unassigned and script B is U+212C. Adding an offset to the letter is therefore not
        // enough.
        char32_t expected;
    } cases[] = {
        {U'A', MathAlphabet::kScript, U'𝒜'},       {U'B', MathAlphabet::kScript, U'ℬ'},
        {U'P', MathAlphabet::kScript, U'𝒫'},       {U'o', MathAlphabet::kScript, U'ℴ'},
        {U'B', MathAlphabet::kFraktur, U'𝔅'},      {U'C', MathAlphabet::kFraktur, U'ℭ'},
        {U'z', MathAlphabet::kFraktur, U'𝔷'},      {U'R', MathAlphabet::kDoubleStruck, U'ℝ'},
        {U'S', MathAlphabet::kDoubleStruck, U'𝕊'}, {U'k', MathAlphabet::kDoubleStruck, U'𝕜'},
        {U'1', MathAlphabet::kScript, U'1'},       {U'A', MathAlphabet::kNone, U'A'},
    };
    // The letters are all ASCII, so the cast loses nothing and the failure message shows a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(mathAlphabetLetter(c.letter, c.alphabet), c.expected) << static_cast<char>(c.letter);
}

// A record of `text` at `x` on the baseline `baseline`, 10 points, characters 5 points apart.
CKS_TextFontInfo* record(const std::u16string& text, double x, double baseline = 100) {
    auto* r = new CKS_TextFontInfo();
    r->text = text;
    r->x = x;
    r->baseline = baseline;
    r->fontSize = 10;
    r->width = 5.0 * text.size();
    // The loop runs one past the last character to store the end edge too: "ab" at 90 gets 90, 95
    // and 100.
    for (size_t k = 0; k <= text.size(); ++k) r->characterStarts.push_back(static_cast<float>(x + 5.0 * k));
    return r;
}

struct Records {
    TextRecordList list;
    ~Records() {
        // Releases just the records still in the list, so one that the join takes out is not
        // reached here.
        for (CKS_TextFontInfo* r : list) r->release();
    }
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> result;
        for (const CKS_TextFontInfo* r : list) result.push_back(r->text);
        return result;
    }
};

TEST(TexGlyphNames, NegationSlashesJoinTheSymbolDrawnUnderThem) {
    const std::u16string slash(1, u'\u0338');
    const struct {
        const char* what;
        // Positions decide the match: in u"x" + slash at 90 the slash spans 95 to 100, so a symbol
        // starting at 97 lies under it, while one at 200 does not.
        std::vector<CKS_TextFontInfo*> records;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"a slash of its own over the next record's symbol",
         {record(u"a", 80), record(slash, 90), record(u"=b", 90)},
         {u"a", u"≠b"}},
        {"a slash inside a record", {record(slash + u"∈X", 90)}, {u"∉X"}},
        {"a slash at a record's end, the symbol a little after it",
         {record(u"x" + slash, 90), record(u"≡", 97)},
         {u"x", u"≢"}},
        {"a symbol without a single negated character", {record(slash, 90), record(u"x", 90)}, {u"x\u0338"}},
        {"nothing under the slash: the next text is far off", {record(slash, 90), record(u"=", 200)}, {u"/", u"="}},
        {"nothing under the slash: the next text is on another line",
         {record(slash, 90), record(u"=", 90, 120)},
         {u"/", u"="}},
    };
    for (const auto& c : cases) {
        // Copies the pointers and releases them at the end of the pass, so a case's records can't
        // be used again afterwards.
        Records records{c.records};
        joinNegationSlashes(records.list);
        EXPECT_EQ(records.texts(), c.expected) << c.what;
        // Joining changes text lengths, and the starts must follow: "≠b" needs three, the last
        // being the end edge.
        for (const CKS_TextFontInfo* r : records.list)
            EXPECT_EQ(r->characterStarts.size(), r->text.size() + 1) << c.what;
    }
}

}  // namespace
}  // namespace tessaly
