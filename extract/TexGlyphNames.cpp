/*
 * Looks up the text of glyph names by binary search in a sorted view of a built-in table, moves
 * plain letters into maths alphabets, and merges negation slashes into the symbols they cross. The
 * view is built on first use and shared by the name look-up and the font check. The slash pass
 * walks the records in list order: it joins overlays inside a record first, then takes one left at
 * the end as a slash and tries the next few records for its symbol.
 */
#include "extract/TexGlyphNames.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace tessaly {

namespace {

// The look-ups expect an entry for one font to be named like "tfm:cmsy10/element" and a general
// entry by the bare glyph name. A text of four units has no closing zero.
struct GlyphEntry {
    const char* name;
    std::array<char16_t, 4> text;  // code points of the Basic Multilingual Plane, zero after the last
};

constexpr GlyphEntry kGlyphList[] = {
#include "TexGlyphList.inc"
};

// The list sorted by name (the file is sorted, but nothing promises it stays so).
const std::vector<const GlyphEntry*>& sortedGlyphList() {
    static const std::vector<const GlyphEntry*> sorted = [] {
        std::vector<const GlyphEntry*> entries;
        entries.reserve(std::size(kGlyphList));
        for (const GlyphEntry& entry : kGlyphList) entries.push_back(&entry);
        // The sort is stable, so entries with the same name keep the table's order and the
        // look-up, which takes the first match, returns the earlier one.
        std::stable_sort(entries.begin(), entries.end(), [](const GlyphEntry* a, const GlyphEntry* b) {
            return std::string_view(a->name) < std::string_view(b->name);
        });
        return entries;
    }();
    return sorted;
}

std::u32string lookUp(std::string_view name) {
    const std::vector<const GlyphEntry*>& sorted = sortedGlyphList();
    // This comparison must order names just as the sort did, or the binary search would miss
    // entries.
    const auto found =
        std::lower_bound(sorted.begin(), sorted.end(), name,
                         [](const GlyphEntry* entry, std::string_view key) { return entry->name < key; });
    if (found == sorted.end() || (*found)->name != name) return {};
    std::u32string text;
    for (char16_t unit : (*found)->text)
        if (unit != 0) text += static_cast<char32_t>(unit);
    return text;
}

// Where each maths alphabet starts (capital A, small a) in the Mathematical Alphanumeric Symbols.
constexpr char32_t kScriptCapitalA = 0x1D49C, kScriptSmallA = 0x1D4B6;
constexpr char32_t kFrakturCapitalA = 0x1D504, kFrakturSmallA = 0x1D51E;
constexpr char32_t kDoubleStruckCapitalA = 0x1D538, kDoubleStruckSmallA = 0x1D552;

struct LetterlikeGap {
    MathAlphabet alphabet;
    char32_t letter;
    char32_t symbol;  // the Letterlike Symbol Unicode has instead of the reserved slot
};

// For these letters the alphabet's start plus the letter's offset is a reserved slot: script B
// would be 0x1D49C + 1 = 0x1D49D, so it becomes 0x212C instead.
constexpr LetterlikeGap kLetterlikeGaps[] = {
    {MathAlphabet::kScript, U'B', 0x212C},       {MathAlphabet::kScript, U'E', 0x2130},
    {MathAlphabet::kScript, U'F', 0x2131},       {MathAlphabet::kScript, U'H', 0x210B},
    {MathAlphabet::kScript, U'I', 0x2110},       {MathAlphabet::kScript, U'L', 0x2112},
    {MathAlphabet::kScript, U'M', 0x2133},       {MathAlphabet::kScript, U'R', 0x211B},
    {MathAlphabet::kScript, U'e', 0x212F},       {MathAlphabet::kScript, U'g', 0x210A},
    {MathAlphabet::kScript, U'o', 0x2134},       {MathAlphabet::kFraktur, U'C', 0x212D},
    {MathAlphabet::kFraktur, U'H', 0x210C},      {MathAlphabet::kFraktur, U'I', 0x2111},
    {MathAlphabet::kFraktur, U'R', 0x211C},      {MathAlphabet::kFraktur, U'Z', 0x2128},
    {MathAlphabet::kDoubleStruck, U'C', 0x2102}, {MathAlphabet::kDoubleStruck, U'H', 0x210D},
    {MathAlphabet::kDoubleStruck, U'N', 0x2115}, {MathAlphabet::kDoubleStruck, U'P', 0x2119},
    {MathAlphabet::kDoubleStruck, U'Q', 0x211A}, {MathAlphabet::kDoubleStruck, U'R', 0x211D},
    {MathAlphabet::kDoubleStruck, U'Z', 0x2124},
};

// How far from the slash the symbol it negates may start, in ems of the slash's size: TeX puts
// the slash at the symbol's start, or a little before it for narrow symbols.
constexpr double kNegatedSymbolReachInEm = 1.0;
// With a slash of size 10 at x = 100, the symbol may start from 97.5 to 110 and its baseline may
// differ by 2.5.
constexpr double kNegatedSymbolLeadInEm = 0.25;
constexpr double kSameBaselineInEm = 0.25;
// How many records after a slash may hold its symbol (another font's string, a space between).
constexpr size_t kNegatedSymbolLookahead = 4;

constexpr char16_t kOverlayUnit = static_cast<char16_t>(kNegationOverlay);

// Half of a surrogate pair must not be negated alone: the overlay would land between the halves
// and break the character.
bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Where the record's character at `index` starts on the page.
double characterStart(const CKS_TextFontInfo& record, size_t index) {
    return index < record.characterStarts.size() ? record.characterStarts[index] : record.x;
}

// The record's first character with the overlay (as one character or two).
void negateFirstCharacter(CKS_TextFontInfo& record) {
    const std::u16string negated = negatedSymbol(record.text[0]);
    record.text.replace(0, 1, negated);
    // Two units mean the text grew by one, so the starts must grow too. The overlay takes the next
    // character's start and so has no width: {100, 107} becomes {100, 107, 107}. Index 1 is read,
    // so a list that is not empty must hold at least two starts.
    if (negated.size() == 2 && !record.characterStarts.empty())
        record.characterStarts.insert(record.characterStarts.begin() + 1, record.characterStarts[1]);
}

// Joins the overlays inside the record with the characters after them.
void joinOverlaysWithin(CKS_TextFontInfo& record) {
    // An overlay in the last place has nothing after it here and is left for joinNegationSlashes.
    // Testing i + 1 also keeps an empty text from wrapping below zero.
    for (size_t i = 0; i + 1 < record.text.size(); ++i) {
        if (record.text[i] != kOverlayUnit || isSurrogate(record.text[i + 1])) continue;
        const std::u16string negated = negatedSymbol(record.text[i + 1]);
        record.text.replace(i, 2, negated);
        if (negated.size() == 1 && record.characterStarts.size() > i + 1)
            record.characterStarts.erase(record.characterStarts.begin() + static_cast<std::ptrdiff_t>(i));
        else if (negated.size() == 2 && record.characterStarts.size() > i + 1)
            record.characterStarts[i] = record.characterStarts[i + 1];
    }
}

// The record after `slash` whose first character is the symbol the slash is drawn over.
CKS_TextFontInfo* negatedSymbolAfter(const TextRecordList& records, size_t slash) {
    const CKS_TextFontInfo& s = *records[slash];
    // A negative size would turn the ranges below inside out; zero accepts only a symbol exactly
    // at the slash's position.
    const double em = std::max(s.fontSize, 0.0);
    const double slashX = characterStart(s, s.text.size() - 1);
    // For a slash at index 5 the records 6 to 9 are tried; null and rejected ones use up a turn
    // too.
    const size_t end = std::min(records.size(), slash + 1 + kNegatedSymbolLookahead);
    for (size_t k = slash + 1; k < end; ++k) {
        if (!records[k]) continue;
        CKS_TextFontInfo& candidate = *records[k];
        if (candidate.text.empty() || candidate.rotation != s.rotation || candidate.mirrored != s.mirrored) continue;
        if (std::fabs(candidate.baseline - s.baseline) > kSameBaselineInEm * em) continue;
        const double start = characterStart(candidate, 0);
        if (start < slashX - kNegatedSymbolLeadInEm * em || start > slashX + kNegatedSymbolReachInEm * em) continue;
        // A record in the right place that opens with a space or a surrogate ends the search, so
        // the slash becomes '/' rather than negating something farther on.
        if (isSurrogate(candidate.text[0]) || candidate.text[0] == u' ') return nullptr;
        return &candidate;
    }
    return nullptr;
}

}  // namespace

bool texGlyphListHasFont(std::string_view fontName) {
    if (fontName.empty()) return false;
    std::string prefix = "tfm:";
    prefix.append(fontName).append("/");
    const std::vector<const GlyphEntry*>& sorted = sortedGlyphList();
    // Names with this prefix sort directly after it, so testing the one entry found is enough. The
    // "/" that ends the prefix keeps "cmsy1" from matching "cmsy10".
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), std::string_view(prefix),
                                        [](const GlyphEntry* entry, std::string_view key) { return entry->name < key; });
    return found != sorted.end() && std::string_view((*found)->name).starts_with(prefix);
}

std::u32string texGlyphText(std::string_view fontName, std::string_view glyphName, GlyphListEntries entries) {
    if (glyphName.empty()) return {};
    if (!fontName.empty()) {
        std::string fontEntry = "tfm:";
        fontEntry.append(fontName).append("/").append(glyphName);
        std::u32string text = lookUp(fontEntry);
        if (!text.empty()) return text;
    }
    return entries == GlyphListEntries::kAll ? lookUp(glyphName) : std::u32string();
}

std::u16string negatedSymbol(char16_t symbol) {
    std::u16string joined{symbol, kOverlayUnit};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !composition) return joined;
    const icu::UnicodeString composed =
        composition->normalize(icu::UnicodeString(joined.data(), static_cast<int32_t>(joined.size())), status);
    // NFC composes '=' and U+0338 into the single unit U+2260. Where no composed form exists the
    // length stays 2 and the pair is returned, so callers get one or two units and test the size
    // to adjust the starts.
    if (U_FAILURE(status) || composed.length() != 1) return joined;
    return std::u16string(1, composed.charAt(0));
}

char32_t mathAlphabetLetter(char32_t letter, MathAlphabet alphabet) {
    const bool capital = letter >= U'A' && letter <= U'Z';
    const bool small = letter >= U'a' && letter <= U'z';
    if (alphabet == MathAlphabet::kNone || (!capital && !small)) return letter;
    for (const LetterlikeGap& gap : kLetterlikeGaps)
        if (gap.alphabet == alphabet && gap.letter == letter) return gap.symbol;
    const char32_t offset = capital ? letter - U'A' : letter - U'a';
    switch (alphabet) {
        case MathAlphabet::kScript: return (capital ? kScriptCapitalA : kScriptSmallA) + offset;
        case MathAlphabet::kFraktur: return (capital ? kFrakturCapitalA : kFrakturSmallA) + offset;
        case MathAlphabet::kDoubleStruck: return (capital ? kDoubleStruckCapitalA : kDoubleStruckSmallA) + offset;
        case MathAlphabet::kNone: break;
    }
    return letter;
}

void joinNegationSlashes(TextRecordList& records) {
    // A symbol that kept the overlay after it (no single negated character) was negated already.
    std::unordered_set<const CKS_TextFontInfo*> negatedWithOverlay;
    for (size_t r = 0; r < records.size(); ++r) {
        if (!records[r]) continue;
        CKS_TextFontInfo& record = *records[r];
        joinOverlaysWithin(record);
        if (record.text.empty() || record.text.back() != kOverlayUnit) continue;
        // Two units here are a symbol and the overlay an earlier slash gave it; without this test
        // that overlay would count as a new slash.
        if (record.text.size() == 2 && negatedWithOverlay.count(&record)) continue;
        CKS_TextFontInfo* symbol = negatedSymbolAfter(records, r);
        if (!symbol) {
            record.text.back() = u'/';
            continue;
        }
        negateFirstCharacter(*symbol);
        if (symbol->text.size() > 1 && symbol->text[1] == kOverlayUnit) negatedWithOverlay.insert(symbol);
        record.text.pop_back();
        // A full list has one entry more than the text: two characters with three starts become
        // one with two. A shorter list is left as it is.
        if (record.characterStarts.size() > record.text.size() + 1) record.characterStarts.pop_back();
        if (record.text.empty()) {
            record.release();
            // The slot is only nulled, because erasing it now would shift the records that r still
            // has to visit.
            records[r] = nullptr;
        }
    }
    // TextCollector::Clear calls release on each record without a null test, so no null may stay
    // in the list.
    records.erase(std::remove(records.begin(), records.end(), nullptr), records.end());
}

}  // namespace tessaly
