/*
 * Chooses the font family a slide names for a piece of text, from the font's name, a few traits
 * and the text itself, and decodes font names held in legacy code pages. A name is split into
 * words, loses its CMap tail and is squashed to one key, which is looked up in a table; after each
 * miss one tail is cut off and the lookup repeats. A name that never matches is judged by the
 * script of the text, then by its signs, pitch and serifs. The decoder runs the same key steps to
 * find the code page whose reading names a known family.
 */
#include "extract/FontFamilies.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/TextConvert.h"

namespace tessaly {

namespace {

// ---- The families a slide may name ----------------------------------------------------------

// Families that ship with Windows, Office or macOS, as PowerPoint names them. The Chinese names
// are those the font name mapping itself produces (the families' own localised names).
constexpr std::u16string_view kViewerFamilies[] = {
    // Windows and Office, Latin
    u"Arial",
    u"Arial Narrow",
    u"Arial Black",
    u"Times New Roman",
    u"Courier New",
    u"Calibri",
    u"Calibri Light",
    u"Cambria",
    u"Cambria Math",
    u"Candara",
    u"Consolas",
    u"Constantia",
    u"Corbel",
    u"Georgia",
    u"Verdana",
    u"Tahoma",
    u"Trebuchet MS",
    u"Segoe UI",
    u"Segoe UI Symbol",
    u"Lucida Console",
    u"Lucida Sans Unicode",
    u"Palatino Linotype",
    u"Book Antiqua",
    u"Bookman Old Style",
    u"Century Schoolbook",
    u"Century Gothic",
    u"Century",
    u"Garamond",
    u"Gill Sans MT",
    u"Comic Sans MS",
    u"Impact",
    u"Franklin Gothic Medium",
    u"Franklin Gothic Book",
    u"Berlin Sans FB",
    u"Berlin Sans FB Demi",
    u"Monotype Corsiva",
    u"Bookman Old Style",
    u"Papyrus",
    u"Arial Unicode MS",
    u"Symbol",
    u"Wingdings",
    u"Wingdings 2",
    u"Wingdings 3",
    u"Webdings",
    u"MT Extra",
    u"Bahnschrift",
    // Chinese (simplified and traditional), Japanese, Korean
    u"SimSun",
    u"NSimSun",
    u"SimHei",
    u"KaiTi",
    u"FangSong",
    u"Microsoft YaHei",
    u"DengXian",
    u"MingLiU",
    u"PMingLiU",
    u"DFKai-SB",
    u"Microsoft JhengHei",
    u"MS Mincho",
    u"MS PMincho",
    u"MS Gothic",
    u"MS PGothic",
    u"Meiryo",
    u"Yu Gothic",
    u"Yu Mincho",
    u"Batang",
    u"Gulim",
    u"Dotum",
    u"Gungsuh",
    u"Malgun Gothic",
    u"宋体",
    u"新宋体",
    u"黑体",
    u"楷体",
    u"仿宋",
    u"隶书",
    u"幼圆",
    u"微软雅黑",
    u"等线",
    u"华文楷体",
    u"华文彩云",
    u"华文新魏",
    u"华文中宋",
    u"华文仿宋",
    u"华文细黑",
    u"华文行楷",
    u"方正舒体",
    u"方正姚体",
};

// Fallbacks when nothing else is known.
constexpr std::u16string_view kSansFallback = u"Arial";
constexpr std::u16string_view kSerifFallback = u"Times New Roman";
// Also the value isFixedPitchFamily compares with, so changing the fallback changes what counts as
// fixed pitch.
constexpr std::u16string_view kMonospaceFallback = u"Courier New";
// Besides being a fallback, this is the family that every entry of kMathFonts maps to.
constexpr std::u16string_view kMathFallback = u"Cambria Math";
// forText compares against this value too, to recognise a symbol-encoded family, so it must stay
// spelled as in the tables.
constexpr std::u16string_view kSymbolFallback = u"Symbol";
constexpr std::u16string_view kDingbatFallback = u"Segoe UI Symbol";

// Keys enter the lookup table exactly as written, while the viewer families are squashed on the
// way in. A key written with a capital, a space or a period could therefore never be found.
struct Alias {
    std::u16string_view key;  // squashed: lower case, no spaces, hyphens, underscores or commas
    std::u16string_view family;
};

// Other names of the families above: metric-compatible clones (same advance widths), the
// PostScript generic families, and the nearest family of fonts no viewer has. TeX's Computer
// Modern and Latin Modern faces take the nearest family that is not wider than them: Cambria for
// the roman, Calibri for the sans serif; the typewriter faces take Courier New, whose widths are
// known here so that runs can be fitted to the page.
constexpr Alias kAliases[] = {
    // Arial and its metric clones
    {u"arialmt", u"Arial"},
    {u"helvetica", u"Arial"},
    {u"helveticaneue", u"Arial"},
    {u"nimbussans", u"Arial"},
    {u"nimbussanl", u"Arial"},
    {u"texgyreheros", u"Arial"},
    {u"liberationsans", u"Arial"},
    {u"arimo", u"Arial"},
    {u"albany", u"Arial"},
    {u"albanyamt", u"Arial"},
    {u"freesans", u"Arial"},
    {u"swiss", u"Arial"},
    {u"arialnarrow", u"Arial Narrow"},
    {u"helveticanarrow", u"Arial Narrow"},
    {u"nimbussansnarrow", u"Arial Narrow"},
    {u"nimbussanlcond", u"Arial Narrow"},
    {u"texgyreheroscn", u"Arial Narrow"},
    {u"liberationsansnarrow", u"Arial Narrow"},
    {u"ariblk", u"Arial Black"},
    // Times New Roman and its metric clones
    {u"timesnewromanps", u"Times New Roman"},
    {u"timesnewromanpsmt", u"Times New Roman"},
    {u"times", u"Times New Roman"},
    {u"timesroman", u"Times New Roman"},
    {u"timesten", u"Times New Roman"},
    {u"nimbusroman", u"Times New Roman"},
    {u"nimbusromno9l", u"Times New Roman"},
    {u"nimbusromanno9l", u"Times New Roman"},
    {u"texgyretermes", u"Times New Roman"},
    {u"liberationserif", u"Times New Roman"},
    {u"tinos", u"Times New Roman"},
    {u"thorndale", u"Times New Roman"},
    {u"thorndaleamt", u"Times New Roman"},
    {u"freeserif", u"Times New Roman"},
    {u"rtxr", u"Times New Roman"},
    {u"txr", u"Times New Roman"},
    {u"ptmr", u"Times New Roman"},
    {u"stix", u"Times New Roman"},
    {u"stixgeneral", u"Times New Roman"},
    {u"xits", u"Times New Roman"},
    {u"newtxtext", u"Times New Roman"},
    // Courier New and its metric clones; other monospaced faces
    {u"couriernewpsmt", u"Courier New"},
    {u"couriernewps", u"Courier New"},
    {u"courier", u"Courier New"},
    {u"courierstd", u"Courier New"},
    {u"nimbusmono", u"Courier New"},
    {u"nimbusmonl", u"Courier New"},
    {u"nimbusmonops", u"Courier New"},
    {u"texgyrecursor", u"Courier New"},
    {u"liberationmono", u"Courier New"},
    {u"cousine", u"Courier New"},
    {u"cumberland", u"Courier New"},
    {u"cumberlandamt", u"Courier New"},
    {u"freemono", u"Courier New"},
    {u"pcrr", u"Courier New"},
    {u"dejavusansmono", u"Courier New"},
    {u"bitstreamverasansmono", u"Courier New"},
    {u"menlo", u"Courier New"},
    {u"monaco", u"Courier New"},
    {u"sourcecodepro", u"Courier New"},
    {u"inconsolata", u"Courier New"},
    {u"firamono", u"Courier New"},
    {u"cmtt", u"Courier New"},
    {u"cmitt", u"Courier New"},
    {u"cmsltt", u"Courier New"},
    {u"cmvtt", u"Courier New"},
    {u"lmmono", u"Courier New"},
    {u"lmmonolt", u"Courier New"},
    {u"sftt", u"Courier New"},
    {u"sfit", u"Courier New"},
    {u"t1xtt", u"Courier New"},
    {u"txtt", u"Courier New"},
    {u"ectt", u"Courier New"},
    // Calibri and Cambria and their metric clones
    {u"carlito", u"Calibri"},
    {u"caladea", u"Cambria"},
    // Computer Modern, Latin Modern and EC roman; Libertine, Minion, Euler
    {u"cmr", u"Cambria"},
    {u"cmbx", u"Cambria"},
    {u"cmb", u"Cambria"},
    {u"cmti", u"Cambria"},
    {u"cmsl", u"Cambria"},
    {u"cmbxti", u"Cambria"},
    {u"cmbxsl", u"Cambria"},
    {u"cmcsc", u"Cambria"},
    {u"cmdunh", u"Cambria"},
    {u"cmu", u"Cambria"},
    {u"cmunrm", u"Cambria"},
    {u"lmroman", u"Cambria"},
    {u"lmromanslant", u"Cambria"},
    {u"lmromancaps", u"Cambria"},
    {u"lmromandemi", u"Cambria"},
    {u"latinmodernroman", u"Cambria"},
    {u"sfrm", u"Cambria"},
    {u"sfbx", u"Cambria"},
    {u"sfti", u"Cambria"},
    {u"sfbi", u"Cambria"},
    {u"sfsl", u"Cambria"},
    {u"sfcc", u"Cambria"},
    {u"sfbl", u"Cambria"},
    {u"ecrm", u"Cambria"},
    {u"ecbx", u"Cambria"},
    {u"ecti", u"Cambria"},
    {u"linlibertine", u"Cambria"},
    {u"linlibertinet", u"Cambria"},
    {u"linuxlibertine", u"Cambria"},
    {u"minion", u"Cambria"},
    {u"minionpro", u"Cambria"},
    {u"eurm", u"Cambria"},
    {u"eurb", u"Cambria"},
    {u"cmmi", u"Cambria"},
    {u"cmmib", u"Cambria"},
    {u"rtxmi", u"Times New Roman"},
    {u"rntxmi", u"Times New Roman"},
    {u"txmi", u"Times New Roman"},
    {u"rpxmi", u"Palatino Linotype"},
    // Computer Modern and Latin Modern sans serif, Biolinum and other humanist sans
    {u"cmss", u"Calibri"},
    {u"cmssbx", u"Calibri"},
    {u"cmssi", u"Calibri"},
    {u"cmssdc", u"Calibri"},
    {u"cmssq", u"Calibri"},
    {u"lmsans", u"Calibri"},
    {u"lmsansdemicond", u"Calibri"},
    {u"lmsansquot", u"Calibri"},
    {u"latinmodernsans", u"Calibri"},
    {u"sfss", u"Calibri"},
    {u"sfsx", u"Calibri"},
    {u"sfsi", u"Calibri"},
    {u"linbiolinum", u"Calibri"},
    {u"linbiolinumt", u"Calibri"},
    {u"myriad", u"Calibri"},
    {u"myriadpro", u"Calibri"},
    {u"opensans", u"Calibri"},
    {u"notosans", u"Calibri"},
    {u"sourcesanspro", u"Calibri"},
    {u"lato", u"Calibri"},
    {u"roboto", u"Calibri"},
    {u"firasans", u"Calibri"},
    // Other serif and sans families
    {u"palatino", u"Palatino Linotype"},
    {u"p052", u"Palatino Linotype"},
    {u"urwpalladiol", u"Palatino Linotype"},
    {u"palladio", u"Palatino Linotype"},
    {u"texgyrepagella", u"Palatino Linotype"},
    {u"pplr", u"Palatino Linotype"},
    {u"rpxr", u"Palatino Linotype"},
    {u"pxr", u"Palatino Linotype"},
    {u"newcenturyschoolbook", u"Century Schoolbook"},
    {u"centuryschl", u"Century Schoolbook"},
    {u"c059", u"Century Schoolbook"},
    {u"texgyreschola", u"Century Schoolbook"},
    {u"bookman", u"Bookman Old Style"},
    {u"itcbookman", u"Bookman Old Style"},
    {u"urwbookman", u"Bookman Old Style"},
    {u"urwbookmanl", u"Bookman Old Style"},
    {u"texgyrebonum", u"Bookman Old Style"},
    {u"avantgarde", u"Century Gothic"},
    {u"itcavantgardegothic", u"Century Gothic"},
    {u"urwgothic", u"Century Gothic"},
    {u"urwgothicl", u"Century Gothic"},
    {u"texgyreadventor", u"Century Gothic"},
    {u"zapfchancery", u"Monotype Corsiva"},
    {u"itczapfchancery", u"Monotype Corsiva"},
    {u"z003", u"Monotype Corsiva"},
    {u"texgyrechorus", u"Monotype Corsiva"},
    {u"gelasio", u"Georgia"},
    {u"dejavuserif", u"Georgia"},
    {u"bitstreamveraserif", u"Georgia"},
    {u"notoserif", u"Georgia"},
    {u"charter", u"Georgia"},
    {u"charterbt", u"Georgia"},
    {u"xcharter", u"Georgia"},
    {u"utopia", u"Georgia"},
    {u"dejavusans", u"Verdana"},
    {u"bitstreamverasans", u"Verdana"},
    {u"ebgaramond", u"Garamond"},
    {u"adobegaramond", u"Garamond"},
    {u"adobegaramondpro", u"Garamond"},
    {u"gillsans", u"Gill Sans MT"},
    // Symbols and mathematics
    {u"symbolmt", u"Symbol"},
    {u"standardsymbolsps", u"Symbol"},
    {u"standardsymbolsl", u"Symbol"},
    {u"symbolneu", u"Symbol"},
    {u"mtextra", u"MT Extra"},
    {u"zapfdingbats", u"Segoe UI Symbol"},
    {u"itczapfdingbats", u"Segoe UI Symbol"},
    {u"dingbats", u"Segoe UI Symbol"},
    {u"d050000l", u"Segoe UI Symbol"},
    {u"opensymbol", u"Segoe UI Symbol"},
    {u"starsymbol", u"Segoe UI Symbol"},
};

// Mathematics fonts of TeX and others (their names after the design size is taken off).
constexpr std::u16string_view kMathFonts[] = {
    u"cmsy",      u"cmbsy",
    u"cmex",      u"msam",
    u"msbm",      u"eufm",
    u"eufb",      u"eusm",
    u"eusb",      u"txsys",
    u"txbsys",    u"txexs",
    u"txex",      u"pxsys",
    u"pxexs",     u"wasy",
    u"stmary",    u"lasy",
    u"bbm",       u"dsrom",
    u"esint",     u"line",
    u"linew",     u"lcircle",
    u"xyatip",    u"xybtip",
    u"xydash",    u"stixmath",
    u"xitsmath",  u"latinmodernmath",
    u"asanamath", u"dejavumathtexgyre",
    u"rsfs",
};

// Chinese, Japanese and Korean families and their clones.
constexpr Alias kEastAsianAliases[] = {
    {u"simsun", u"宋体"},
    {u"nsimsun", u"新宋体"},
    {u"songti", u"宋体"},
    {u"stsong", u"宋体"},
    {u"adobesongstd", u"宋体"},
    {u"adobe宋体stdl", u"宋体"},
    {u"fandolsong", u"宋体"},
    {u"notoserifcjksc", u"宋体"},
    {u"sourcehanserifsc", u"宋体"},
    {u"sourcehanserifcn", u"宋体"},
    {u"arplumingcn", u"宋体"},
    {u"arplsungtilgb", u"宋体"},
    {u"simhei", u"黑体"},
    {u"heiti", u"黑体"},
    {u"stheiti", u"黑体"},
    {u"adobeheitistd", u"黑体"},
    {u"fandolhei", u"黑体"},
    {u"wenquanyizenhei", u"黑体"},
    {u"wqyzenhei", u"黑体"},
    {u"microsoftyahei", u"Microsoft YaHei"},
    {u"msyh", u"Microsoft YaHei"},
    {u"notosanscjksc", u"Microsoft YaHei"},
    {u"sourcehansanssc", u"Microsoft YaHei"},
    {u"sourcehansanscn", u"Microsoft YaHei"},
    {u"pingfangsc", u"Microsoft YaHei"},
    {u"hiraginosansgb", u"Microsoft YaHei"},
    {u"wenquanyimicrohei", u"Microsoft YaHei"},
    {u"kaiti", u"楷体"},
    {u"kaitigb2312", u"楷体"},
    {u"楷体gb2312", u"楷体"},
    {u"simkai", u"楷体"},
    {u"adobekaitistd", u"楷体"},
    {u"fandolkai", u"楷体"},
    {u"arplukaicn", u"楷体"},
    {u"fangsonggb2312", u"仿宋"},
    {u"仿宋gb2312", u"仿宋"},
    {u"simfang", u"仿宋"},
    {u"stfangsong", u"仿宋"},
    {u"adobefangsongstd", u"仿宋"},
    {u"fandolfang", u"仿宋"},
    {u"dengxian", u"等线"},
    {u"细明体", u"MingLiU"},
    {u"細明體", u"MingLiU"},
    {u"新細明體", u"PMingLiU"},
    {u"adobemingstd", u"PMingLiU"},
    {u"arplumingtw", u"PMingLiU"},
    {u"notoserifcjktc", u"PMingLiU"},
    {u"標楷體", u"DFKai-SB"},
    {u"biaukai", u"DFKai-SB"},
    {u"微軟正黑體", u"Microsoft JhengHei"},
    {u"notosanscjktc", u"Microsoft JhengHei"},
    {u"ms明朝", u"MS Mincho"},
    {u"msp明朝", u"MS PMincho"},
    {u"msゴシック", u"MS Gothic"},
    {u"mspゴシック", u"MS PGothic"},
    {u"ipamincho", u"MS Mincho"},
    {u"ipapmincho", u"MS PMincho"},
    {u"ipaexmincho", u"MS PMincho"},
    {u"ipagothic", u"MS Gothic"},
    {u"ipapgothic", u"MS PGothic"},
    {u"ipaexgothic", u"MS PGothic"},
    {u"notosanscjkjp", u"MS PGothic"},
    {u"メイリオ", u"Meiryo"},
    {u"游ゴシック", u"Yu Gothic"},
    {u"游明朝", u"Yu Mincho"},
    {u"굴림", u"Gulim"},
    {u"바탕", u"Batang"},
    {u"돋움", u"Dotum"},
    {u"궁서", u"Gungsuh"},
    {u"맑은고딕", u"Malgun Gothic"},
};

// Trailing parts of a PostScript name that are not part of the family: weights, slopes, widths,
// vendor and format tails. Longer entries first, so that "psmt" goes before "mt".
constexpr std::u16string_view kStyleTails[] = {
    u"semibold", u"demibold", u"extrabold", u"ultrabold", u"condensed", u"regular", u"oblique", u"italic", u"medium",
    u"normal",   u"roman",    u"light",     u"black",     u"heavy",     u"plain",   u"slant",   u"psmt",   u"bold",
    u"book",     u"regu",     u"roma",      u"medi",      u"ital",      u"demi",    u"cond",    u"thin",   u"text",
    u"std",      u"pro",      u"obl",       u"reg",       u"mt",        u"ps",      u"lt",      u"ot",     u"bt",
};

// First words of the CMap names that CID fonts append to their names ("-Identity-H",
// "-UniGB-UCS2-H", "-90ms-RKSJ-H"), compared without case.
constexpr std::u16string_view kCMapStarts[] = {
    u"identity", u"unigb", u"unicns", u"unijis", u"unijis2004", u"uniks", u"gbk",   u"gbkp",
    u"gbk2k",    u"gb",    u"gbpc",   u"gbt",    u"b5",         u"b5pc",  u"eten",  u"hkscs",
    u"90ms",     u"90msp", u"90pv",   u"83pv",   u"rksj",       u"ksc",   u"kscms", u"kscpc",
};

// Words in a name that say it is a serif face (from the names of common serif families).
constexpr std::u16string_view kSerifWords[] = {
    u"serif",   u"times",    u"roman",    u"garamond", u"baskerville", u"bodoni",  u"caslon",
    u"century", u"georgia",  u"minion",   u"palatino", u"bookman",     u"cambria", u"constantia",
    u"goudy",   u"perpetua", u"rockwell", u"sabon",    u"utopia",      u"charter", u"libertine",
    u"antiqua", u"song",     u"ming",     u"mincho",   u"batang",      u"myungjo", u"kai",
};

// ---- Text helpers ---------------------------------------------------------------------------

// Lower case for ASCII letters; full-width Latin forms ("ＭＳ 明朝") count as their ASCII letters.
char16_t lowerAscii(char16_t unit) {
    // The full-width forms U+FF01 to U+FF5E follow the order of ASCII 0x21 to 0x7E at a fixed
    // distance of 0xFEE0. U+FF2D less 0xFEE0 is 0x4D, the letter M.
    constexpr char16_t kFullWidthOffset = 0xFF01 - u'!';
    // The shift to ASCII comes before the case test, so a full-width capital ends up in lower case
    // as well.
    if (unit >= 0xFF01 && unit <= 0xFF5E) unit = static_cast<char16_t>(unit - kFullWidthOffset);
    return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// squash drops exactly the characters at which splitWords cuts. Squashing the words one by one and
// joining them thus gives the same key as squashing the whole name. U+3000 is the ideographic
// space.
bool isSeparator(char16_t unit) {
    return unit == u' ' || unit == u'-' || unit == u'_' || unit == u',' || unit == u'\t' || unit == 0x3000 ||
           unit == u'.';
}

// Lower case without separators: "MS-PGothic", "MS PGothic" and "MSPGothic" give one key.
std::u16string squash(std::u16string_view name) {
    std::u16string key;
    // Each unit adds at most one unit to the key, so the name's length is room enough.
    key.reserve(name.size());
    for (char16_t unit : name)
        if (!isSeparator(unit)) key += lowerAscii(unit);
    return key;
}

// Words keep their case and width, and runs of separators give no empty words. The split exists
// for withoutCMapTails, which needs the word boundaries that a squashed key has lost.
std::vector<std::u16string> splitWords(std::u16string_view name) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t unit : name) {
        if (isSeparator(unit)) {
            // The moved-from string is left in an unspecified state, so it is cleared before the
            // next word is collected.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += unit;
        }
    }
    // The last word has no separator after it and is added here.
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The length test must come first: with a tail longer than the text the unsigned subtraction would
// wrap around.
bool endsWith(std::u16string_view text, std::u16string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// Takes the CMap names off the end of a CID font's name ("LMRoman10 Regular Identity H Identity H"
// becomes "LMRoman10 Regular").
std::vector<std::u16string> withoutCMapTails(std::vector<std::u16string> words) {
    // The limit counts words from the start of the CMap name to the end, the closing H or V
    // included.
    constexpr size_t kLongestCMapWords = 5;
    // A name may carry the tail twice, so the cut repeats. Each round either shortens the list or
    // leaves the loop, and at least one word always has to remain as the family.
    while (words.size() >= 2) {
        const std::u16string last = squash(words.back());
        // The CMap names looked for here end in their writing mode, H or V. Any other last word,
        // such as Regular, ends the search.
        if (last != u"h" && last != u"v") break;
        size_t start = words.size();
        // The index is tested and then lowered, so the scan starts at the word before the H or V
        // and goes backwards. For SimSun, UniGB, UCS2, H it passes UCS2, stops at UniGB with start
        // = 1, and only SimSun is kept.
        for (size_t i = words.size() - 1; i-- > 0 && words.size() - i <= kLongestCMapWords;) {
            const std::u16string word = squash(words[i]);
            if (std::find(std::begin(kCMapStarts), std::end(kCMapStarts), word) != std::end(kCMapStarts)) {
                start = i;
                break;
            }
        }
        // Either no CMap word was found, as in a family whose own last word is H, or the CMap name
        // begins at the first word and cutting it would leave no family. The words then stay as
        // they are.
        if (start == words.size() || start == 0) break;
        words.resize(start);
    }
    return words;
}

// ---- Family tables --------------------------------------------------------------------------

const std::map<std::u16string, std::u16string>& familyByKey() {
    // The table is built on the first call; C++ runs the initialiser of a local static once even
    // when several threads arrive together. After that it is only read.
    static const std::map<std::u16string, std::u16string> table = [] {
        std::map<std::u16string, std::u16string> map;
        // emplace leaves an existing key alone, so the order of these loops is an order of
        // priority. The key simsun is taken here by SimSun, and the East Asian alias that gives 宋体
        // for it does not replace that.
        for (std::u16string_view family : kViewerFamilies) map.emplace(squash(family), std::u16string(family));
        for (const Alias& alias : kAliases) map.emplace(std::u16string(alias.key), std::u16string(alias.family));
        for (const Alias& alias : kEastAsianAliases)
            map.emplace(std::u16string(alias.key), std::u16string(alias.family));
        // The math font names are inserted as written too, so they must already be in squashed
        // form.
        for (std::u16string_view math : kMathFonts) map.emplace(std::u16string(math), std::u16string(kMathFallback));
        return map;
    }();
    return table;
}

// The match is exact; shortening the key is left to the caller. The pointer leads into the static
// table, which is not changed after it is built, so it stays valid. It is null when the key is
// unknown.
const std::u16string* lookUp(const std::u16string& key) {
    const auto& table = familyByKey();
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

// The key without one trailing style word, vendor tail or design size; empty when none is left.
std::u16string withoutOneTail(const std::u16string& key) {
    // A cut must leave at least this many units. Taking the three digits off c059 would leave one
    // letter, so that key is not shortened by its digits.
    constexpr size_t kShortestFamilyKey = 2;
    size_t digits = 0;
    while (digits < key.size() && isDigit(key[key.size() - 1 - digits])) ++digits;
    // All trailing digits go in one step and before any style word. The key lmroman10regular loses
    // regular in one call and 10 in the next, which leaves lmroman, a known alias.
    if (digits > 0 && key.size() - digits >= kShortestFamilyKey) return key.substr(0, key.size() - digits);
    // The first matching tail wins, which is why the order of kStyleTails matters.
    // opensanssemibold loses semibold as a whole and becomes opensans; were bold tried first,
    // opensanssemi would remain.
    for (std::u16string_view tail : kStyleTails)
        if (endsWith(key, tail) && key.size() - tail.size() >= kShortestFamilyKey)
            return key.substr(0, key.size() - tail.size());
    // The empty result is what ends the callers' loops. Since every successful cut makes the key
    // shorter, those loops always come to an end.
    return {};
}

// ---- Script of the text ---------------------------------------------------------------------

enum class EastAsianScript { none, simplifiedChinese, traditionalChinese, japanese, korean };

// The last range holds the high surrogates of U+20000 to U+2FFFF, so ideographs stored as
// surrogate pairs are recognised by their first unit. The second unit matches none of the script
// tests and does no harm.
bool isHan(char16_t u) {
    return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xD840 && u <= 0xD87F);
}
// Hiragana and katakana, the small phonetic extensions, and the half-width katakana from U+FF66.
bool isKana(char16_t u) {
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0xFF66 && u <= 0xFF9F);
}
// Whole syllables, the combining jamo and the compatibility jamo.
bool isHangul(char16_t u) {
    return (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F);
}

// Used for text with Han characters but no kana or hangul, where the characters alone don't tell
// the language. The tests run in order and the first hit in either the name or the collection
// decides. The collection is searched for a part of its name, so Adobe-Japan1 matches Japan.
EastAsianScript scriptOfName(std::u16string_view key, std::string_view collection) {
    if (contains(key, u"mincho") || contains(key, u"gothic") || contains(key, u"jis") || contains(key, u"rksj") ||
        collection.find("Japan") != std::string_view::npos)
        return EastAsianScript::japanese;
    if (contains(key, u"batang") || contains(key, u"gulim") || contains(key, u"dotum") || contains(key, u"uniks") ||
        collection.find("Korea") != std::string_view::npos)
        return EastAsianScript::korean;
    if (contains(key, u"ming") || contains(key, u"cns") || contains(key, u"b5") || contains(key, u"big5") ||
        collection.find("CNS") != std::string_view::npos)
        return EastAsianScript::traditionalChinese;
    // Simplified Chinese is the answer whenever nothing points elsewhere, also for an empty
    // collection.
    return EastAsianScript::simplifiedChinese;
}

// Kana and hangul settle the script at the first one met, whatever the font is called. Han
// characters are shared between the languages, so for them the name and the collection have to
// help.
EastAsianScript scriptOfText(std::u16string_view text, std::u16string_view key, std::string_view collection) {
    bool han = false;
    for (char16_t unit : text) {
        if (isKana(unit)) return EastAsianScript::japanese;
        if (isHangul(unit)) return EastAsianScript::korean;
        // Han is only remembered, because kana may still follow: 日本の is Japanese by its last
        // character, while 日本 alone goes to scriptOfName.
        han = han || isHan(unit);
    }
    // Text without East Asian characters gives none even when the collection is East Asian, so
    // Latin text in such a font goes on to the ordinary fallbacks.
    return han ? scriptOfName(key, collection) : EastAsianScript::none;
}

// The private use area of the basic plane, which includes the U+F020 to U+F0FF codes of symbol
// fonts.
bool isPrivateUse(char16_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; }

// Text written in a symbol font's own code points (U+F020-F0FF and the like) rather than in Unicode.
bool isPrivateUseText(std::u16string_view text) {
    // Stays false for empty text and for text of spaces only, which therefore do not count as
    // private-use text.
    bool any = false;
    for (char16_t unit : text) {
        if (unit == u' ') continue;
        // One character with a Unicode meaning is enough to refuse the whole text.
        if (!isPrivateUse(unit)) return false;
        any = true;
    }
    return any;
}

// Text made only of mathematical signs: Greek, arrows, operators, letterlike and technical symbols.
bool isMathText(std::u16string_view text) {
    // As in isPrivateUseText, empty text or spaces alone must not pass as mathematics.
    bool any = false;
    for (char16_t unit : text) {
        if (unit == u' ') continue;
        // The four single values are the plus-minus, multiplication, division and not signs of
        // Latin-1. ASCII letters, digits and operators are not included: α ≤ β passes, but α+β
        // fails at its plus sign.
        const bool math = (unit >= 0x0391 && unit <= 0x03F6) || (unit >= 0x2100 && unit <= 0x22FF) ||
                          (unit >= 0x2300 && unit <= 0x23FF) || (unit >= 0x27C0 && unit <= 0x2AFF) || unit == 0x00B1 ||
                          unit == 0x00D7 || unit == 0x00F7 || unit == 0x00AC;
        if (!math) return false;
        any = true;
    }
    return any;
}

bool looksSerif(std::u16string_view key, const FontTraits& traits) {
    // These words must be tested first, for they overrule both the serif trait and the word list.
    // A key such as mssansserif contains serif and would otherwise be taken for a serif face.
    if (contains(key, u"sans") || contains(key, u"gothic") || contains(key, u"hei")) return false;
    if (traits.serif) return true;
    // The words are found anywhere in the key, not only at its start.
    return std::any_of(std::begin(kSerifWords), std::end(kSerifWords),
                       [&](std::u16string_view word) { return contains(key, word); });
}

// The default branch serves simplified Chinese. The caller asks only when the script is not none.
std::u16string eastAsianFamily(EastAsianScript script, bool serif) {
    switch (script) {
        case EastAsianScript::traditionalChinese: return serif ? u"PMingLiU" : u"Microsoft JhengHei";
        case EastAsianScript::japanese: return serif ? u"MS PMincho" : u"MS PGothic";
        case EastAsianScript::korean: return serif ? u"Batang" : u"Malgun Gothic";
        default: return serif ? u"宋体" : u"Microsoft YaHei";
    }
}

// A symbol-encoded family keeps text in its own code points; Unicode signs are better drawn by
// a family that has them.
std::u16string forText(const std::u16string& family, std::u16string_view text) {
    // The text decides here: U+F061 keeps Symbol, while the Unicode letter α goes to Cambria Math.
    // Empty text counts as not private-use and goes to Cambria Math too.
    if (family == kSymbolFallback || family == u"MT Extra")
        return isPrivateUseText(text) ? family : std::u16string(kMathFallback);
    // The same choice for the pictorial fonts, with Segoe UI Symbol for text in Unicode.
    if (family == u"Wingdings" || family == u"Wingdings 2" || family == u"Wingdings 3" || family == u"Webdings")
        return isPrivateUseText(text) ? family : std::u16string(kDingbatFallback);
    return family;
}

// ---- Legacy code pages ----------------------------------------------------------------------

// Decodes `bytes` strictly with an ICU converter; empty when any byte sequence is invalid there.
std::u16string decodeStrictly(std::string_view bytes, const char* codePage) {
    // ICU calls return at once when the status already holds a failure, so it must start as
    // U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codePage, &status);
    // A code page ICU cannot open is treated like one in which the bytes are invalid; there is no
    // converter to close yet.
    if (U_FAILURE(status)) return {};
    // By default ICU puts a substitute character in place of invalid bytes and reports success.
    // The stop callback turns them into an error, and the caller relies on that to rule out a code
    // page. A failure of this call stays in status and is caught after the conversion.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Two units for each byte and one for the terminator. Should the room not suffice, ICU reports
    // an overflow, which ends in the empty result below.
    std::u16string text(bytes.size() * 2 + 1, u'\0');
    const int32_t length = ucnv_toUChars(converter, text.data(), static_cast<int32_t>(text.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    // Closed before the status is looked at, so that the failing path releases the converter as
    // well.
    ucnv_close(converter);
    if (U_FAILURE(status) || length < 0) return {};
    // The returned length leaves out the terminator; the unused rest of the buffer is cut off.
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

const std::vector<std::u16string>& viewerFamilies() {
    // Keeps the order of kViewerFamilies but drops repeats: Bookman Old Style stands there twice
    // and appears once here. The list is built once, and the returned reference stays valid.
    static const std::vector<std::u16string> families = [] {
        std::vector<std::u16string> list;
        for (std::u16string_view family : kViewerFamilies)
            if (std::find(list.begin(), list.end(), family) == list.end()) list.emplace_back(family);
        return list;
    }();
    return families;
}

// The result is never empty and depends on the text as well as the font, so the text passed must
// be the text to be shown. LMRoman10-Regular-Identity-H loses its CMap name, gives the key
// lmroman10regular, is cut to lmroman and ends as Cambria. Wingdings stays Wingdings only for
// private-use text.
std::u16string resolveViewerFamily(std::u16string_view mappedFamily, const FontTraits& traits,
                                   std::u16string_view text) {
    // The CMap tail has to go while the words are still apart. Left in, the h at the end of the
    // key would keep withoutOneTail from reaching the style words before it.
    const std::vector<std::u16string> words = withoutCMapTails(splitWords(mappedFamily));
    std::u16string key;
    for (const std::u16string& word : words) key += squash(word);
    // The later tests read the whole key, because a tail that the loop cuts off, such as roman, is
    // itself a sign of a serif face.
    const std::u16string fullKey = key;

    // The name itself, then the name without its style, vendor and size tails, one at a time.
    for (std::u16string candidate = key; !candidate.empty(); candidate = withoutOneTail(candidate))
        if (const std::u16string* family = lookUp(candidate)) return forText(*family, text);

    // Reached only when no form of the name is known, so a known family is kept whatever script
    // the text is in.
    const EastAsianScript script = scriptOfText(text, fullKey, traits.collection);
    if (script != EastAsianScript::none) return eastAsianFamily(script, looksSerif(fullKey, traits));
    // The signs are tested before pitch and serifs, since private-use codes mean nothing in an
    // ordinary text family.
    if (isPrivateUseText(text)) return std::u16string(kSymbolFallback);
    // Both conditions are needed: mathematical signs from a font not marked symbolic go on to the
    // choice by pitch and serifs.
    if (traits.symbolic && isMathText(text)) return std::u16string(kMathFallback);
    // Pitch comes before serifs, so a typewriter face that is marked as serif still gets Courier
    // New and not Times New Roman.
    if (traits.fixedPitch || contains(fullKey, u"mono") || contains(fullKey, u"typewriter"))
        return std::u16string(kMonospaceFallback);
    if (looksSerif(fullKey, traits)) return std::u16string(kSerifFallback);
    // Also the answer for an empty name with no traits set and plain Latin text.
    return std::u16string(kSansFallback);
}

// An exact comparison with family names as resolveViewerFamily returns them. Other spellings or
// aliases, such as Courier, give false.
bool isFixedPitchFamily(std::u16string_view family) {
    return family == kMonospaceFallback || family == u"Consolas" || family == u"Lucida Console";
}

std::string decodeFontNameBytes(std::string_view bytes, std::string_view collection) {
    // Must come before the code pages, since many UTF-8 sequences are also valid, with other
    // characters, in a legacy encoding. Plain ASCII names leave here unchanged.
    if (platform::isValidUtf8(bytes)) return std::string(bytes);
    // The collection's own code page first.
    std::vector<std::string_view> codePages;
    // The order of this list matters, because the same bytes can be valid in several code pages. A
    // Japan collection gives Shift_JIS, GBK, Big5, windows-949; without a known collection the
    // order of the loop below holds.
    if (collection.find("GB1") != std::string_view::npos) codePages.push_back("GBK");
    if (collection.find("CNS") != std::string_view::npos) codePages.push_back("Big5");
    if (collection.find("Japan") != std::string_view::npos) codePages.push_back("Shift_JIS");
    if (collection.find("Korea") != std::string_view::npos) codePages.push_back("windows-949");
    // Code pages already placed by the collection are not added a second time.
    for (std::string_view codePage : {"GBK", "Big5", "Shift_JIS", "windows-949"})
        if (std::find(codePages.begin(), codePages.end(), codePage) == codePages.end()) codePages.push_back(codePage);

    // A subset prefix and style tails are ASCII and decode alike in every code page; the family
    // part decides. Prefer a reading that names a known family, else the first valid one.
    std::u16string firstValid;
    for (std::string_view codePage : codePages) {
        // ucnv_open needs a terminated string, which a string_view does not promise, hence the
        // temporary copy. The bytes CB CE CC E5 read as GBK give 宋体, a known family, and the
        // search ends there.
        const std::u16string decoded = decodeStrictly(bytes, std::string(codePage).c_str());
        if (decoded.empty()) continue;
        // Only the first valid reading is kept, so the order of the code pages decides when no
        // reading names a known family.
        if (firstValid.empty()) firstValid = decoded;
        // The part up to the last plus sign is dropped for the lookup only: ABCDEF+宋体 is looked up
        // as 宋体.
        std::u16string name = decoded.substr(decoded.rfind(u'+') == std::u16string::npos ? 0 : decoded.rfind(u'+') + 1);
        // These steps must match those of resolveViewerFamily, so that a name counted as known
        // here is also found there.
        const std::vector<std::u16string> words = withoutCMapTails(splitWords(name));
        std::u16string key;
        for (const std::u16string& word : words) key += squash(word);
        // A hit returns the whole decoded name, with its subset prefix and tails, and not the
        // shortened candidate.
        for (std::u16string candidate = key; !candidate.empty(); candidate = withoutOneTail(candidate))
            if (lookUp(candidate)) return platform::utf16ToUtf8(decoded);
    }
    // When no code page accepts the bytes they come back unchanged, so a caller can't take the
    // result to be valid UTF-8 in every case.
    return firstValid.empty() ? std::string(bytes) : platform::utf16ToUtf8(firstValid);
}

}  // namespace tessaly
