/*
 * Turns the raw bytes of a PDF font name into a cleaned name with style flags, and a cleaned name
 * into a family. normalizeFontName drops the subset prefix and the words for bold and italic;
 * mapFontFamily then looks the cleaned name up in two constant tables, ignoring ASCII case. A name
 * that no rule matches passes through with only its outer white space trimmed, so the result need
 * not be a family from the tables. styleWordsOf is a separate check for abbreviated style words
 * that normalizeFontName does not look for. No state is kept between calls.
 */
#include "extract/FontMapping.h"

#include <array>
#include <utility>

#include "platform/TextConvert.h"

namespace tessaly {

namespace {

// Keys are compared with a lower-cased name, so a capital in a key would keep it from matching.
// Hyphens have become spaces by then: "Times-Roman" is found under "times roman".
struct FamilyRule {
    std::u16string_view key;  // lower case
    std::u16string_view family;
};

// Names matched as a whole key.
constexpr std::array<FamilyRule, 26> kExactFamilies = {{
    {u"font0000000021f6b356", u"MS PGothic"},
    {u"menlo regular", u"Lucida Console"},
    {u"optima regular", u"Gill Sans MT"},
    {u"copperplate", u"Times New Roman"},
    {u"myriadsetpro thin", u"Arial Narrow"},
    {u"chalkduster", u"Papyrus"},
    {u"optima", u"Gill Sans MT"},
    {u"comicsansms", u"Comic Sans MS"},
    {u"stheitisc", u"Arial Unicode MS"},
    {u"courier", u"Courier New"},
    {u"arialmt", u"Arial"},
    {u"microsoftyahei", u"Microsoft YaHei"},
    {u"adobesongstd", u"Adobe 宋体 Std L"},
    {u"timesroman", u"Times New Roman"},
    {u"simsun", u"宋体"},
    {u"simhei", u"黑体"},
    {u"simkai", u"楷体"},
    {u"simli", u"隶书"},
    {u"simyou", u"幼圆"},
    {u"simfang", u"仿宋"},
    {u"fangsong", u"仿宋"},
    {u"skia regular_light extended", u"Bookman Old Style"},
    {u"skia regular_light", u"Calibri"},
    {u"times", u"Times New Roman"},
    {u"times roman", u"Times New Roman"},
    {u"univers condensed", u"Arial Narrow"},
}};

// Rules matched anywhere in the key, applied in this order after the exact names; every match
// replaces the result, so the last matching rule decides.
constexpr std::array<FamilyRule, 20> kSubstringFamilies = {{
    {u"timesnewroman", u"Times New Roman"},
    {u"helvetica", u"Arial"},
    {u"kaiti", u"华文楷体"},
    {u"lisu", u"隶书"},
    {u"youyuan", u"幼圆"},
    {u"fzstk", u"方正舒体"},
    {u"fzshuti", u"方正舒体"},
    {u"fzytk", u"方正姚体"},
    {u"fzyaoti", u"方正姚体"},
    {u"stcaiyun", u"华文彩云"},
    {u"stxinwei", u"华文新魏"},
    {u"stzhongs", u"华文中宋"},
    {u"stzhongsong", u"华文中宋"},
    {u"stfangso", u"华文仿宋"},
    {u"stfangsong", u"华文仿宋"},
    {u"stxihei", u"华文细黑"},
    {u"stxingka", u"华文行楷"},
    {u"stxingkai", u"华文行楷"},
    {u"gillsans", u"Gill Sans MT"},
    {u"gkaiu", u"Arial Unicode MS"},
}};

// Lower-cases the ASCII letters only: every key is ASCII, and other scripts have no case that a
// font name would rely on.
std::u16string toLowerAscii(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& unit : lower) {
        if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        }
    }
    return lower;
}

// Characters with the Unicode White_Space property that fit in one UTF-16 unit.
bool isWhiteSpace(char16_t unit) {
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
           unit == 0x3000;
}

// Returns a view into the caller's text, which must outlive it; text that is all white space gives
// an empty view.
std::u16string_view trimWhiteSpace(std::u16string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isWhiteSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Replaces every occurrence of `from` (left to right, not overlapping) by `to`.
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    std::u16string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t found = text.find(from); found != std::u16string::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        start = found + from.size();
    }
    result.append(text, start, std::u16string::npos);
    text = std::move(result);
}

}  // namespace

// The flags are taken from the name before the style words are cut out. Hyphens become spaces, so
// "ABCDEF+Calibri-Bold" gives boldFromName and the name "Calibri " with a trailing space, which
// mapFontFamily trims.
NormalizedFontName normalizeFontName(std::string_view fontNameBytes) {
    NormalizedFontName result;
    std::u16string name = platform::utf8ToUtf16(fontNameBytes);

    // Subset prefix: "ABCDEF+Calibri-Bold" names the font Calibri-Bold.
    const size_t lastPlus = name.rfind(u'+');
    if (lastPlus != std::u16string::npos) {
        name.erase(0, lastPlus + 1);
    }

    const std::u16string lower = toLowerAscii(name);
    result.boldFromName = lower.find(u"bold") != std::u16string::npos;
    result.italicFromName = lower.find(u"italic") != std::u16string::npos;

    replaceAll(name, u"-", u" ");
    replaceAll(name, u"Bold", u"");
    replaceAll(name, u"Italic", u"");
    replaceAll(name, u",", u"");
    result.name = std::move(name);
    return result;
}

FontNameStyleWords styleWordsOf(std::u16string_view fontName) {
    FontNameStyleWords words;
    words.italic = fontName.find(u"Ital") != std::u16string_view::npos;
    words.bold = fontName.find(u"Demi") != std::u16string_view::npos;
    // "Medi" counts as bold unless it begins "Medium": "NimbusRomNo9L-Medi" is bold,
    // "Roboto-Medium" is not. The search goes on past a "Medium", as a later "Medi" may still
    // stand alone.
    for (size_t at = fontName.find(u"Medi"); at != std::u16string_view::npos && !words.bold;
         at = fontName.find(u"Medi", at + 1))
        words.bold = fontName.compare(at, 6, u"Medium") != 0;
    return words;
}

std::u16string mapFontFamily(std::u16string_view cleanedName) {
    const std::u16string key = toLowerAscii(trimWhiteSpace(cleanedName));
    // The default keeps the name's own capitals; only the key is lower-cased.
    std::u16string_view family = cleanedName;

    for (const FamilyRule& rule : kExactFamilies) {
        if (key == rule.key) {
            family = rule.family;
        }
    }
    // Runs second so that a substring match overrides an exact one. "TimesNewRomanPS-BoldMT"
    // arrives as "TimesNewRomanPS MT", equals no exact key, and becomes Times New Roman here
    // because its key contains "timesnewroman".
    for (const FamilyRule& rule : kSubstringFamilies) {
        if (key.find(rule.key) != std::u16string::npos) {
            family = rule.family;
        }
    }
    return std::u16string(trimWhiteSpace(family));
}

}  // namespace tessaly
