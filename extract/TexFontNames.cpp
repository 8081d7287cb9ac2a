/*
 * Recognises TeX fonts by name and answers what style, letter alphabet or kind of glyphs the name
 * stands for. Each query cuts the name down to a lower-case stem without its closing digits and
 * looks for that exact stem in fixed tables; a prefix or partial match on a whole name does not
 * count. The queries differ in how they treat the digits: the style lookup demands them, the
 * picture lookup compares their presence with the table, and the maths lookups ignore them. The
 * tables are constant and nothing is kept between calls.
 */
#include "extract/TexFontNames.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tessaly {

namespace {

// The initialisers are positional, in the field order of TexFontStyle: bold, italic, smallCaps,
// sans, typewriter. Reordering those fields would silently change the meaning of these constants,
// since each value is a plain bool.
constexpr TexFontStyle kRoman{};
constexpr TexFontStyle kBold{true};
constexpr TexFontStyle kItalic{false, true};
constexpr TexFontStyle kBoldItalic{true, true};
constexpr TexFontStyle kSmallCaps{false, false, true};
constexpr TexFontStyle kBoldSmallCaps{true, false, true};
constexpr TexFontStyle kItalicSmallCaps{false, true, true};
constexpr TexFontStyle kSans{false, false, false, true};
constexpr TexFontStyle kSansBold{true, false, false, true};
constexpr TexFontStyle kSansItalic{false, true, false, true};
constexpr TexFontStyle kSansBoldItalic{true, true, false, true};
constexpr TexFontStyle kTypewriter{false, false, false, false, true};
constexpr TexFontStyle kTypewriterBold{true, false, false, false, true};
constexpr TexFontStyle kTypewriterItalic{false, true, false, false, true};
constexpr TexFontStyle kTypewriterSmallCaps{false, false, true, false, true};

// Serves two tables: in kStems the name is a whole stem such as "cmbx", in kCodes just the two
// letters that follow a prefix.
struct Stem {
    std::u16string_view name;  // lower case, without the design size
    TexFontStyle style;
};

// Computer Modern, Latin Modern (Type 1 names), the maths italics and Euler.
constexpr Stem kStems[] = {
    {u"cmr", kRoman},          {u"cmbx", kBold},           {u"cmb", kBold},
    {u"cmti", kItalic},        {u"cmsl", kItalic},         {u"cmu", kItalic},
    {u"cmbxti", kBoldItalic},  {u"cmbxsl", kBoldItalic},   {u"cmcsc", kSmallCaps},
    {u"cmss", kSans},          {u"cmssbx", kSansBold},     {u"cmssi", kSansItalic},
    {u"cmssdc", kSansBold},    {u"cmssq", kSans},          {u"cmssqi", kSansItalic},
    {u"cmtt", kTypewriter},    {u"cmitt", kTypewriterItalic}, {u"cmsltt", kTypewriterItalic},
    {u"cmtcsc", kTypewriterSmallCaps}, {u"cmvtt", kTypewriter},
    {u"cmmi", kItalic},        {u"cmmib", kBoldItalic},    {u"cmbsy", kBold},
    {u"lmr", kRoman},          {u"lmri", kItalic},         {u"lmro", kItalic},
    {u"lmu", kItalic},         {u"lmbx", kBold},           {u"lmbxi", kBoldItalic},
    {u"lmbxo", kBoldItalic},   {u"lmb", kBold},            {u"lmbo", kBoldItalic},
    {u"lmcsc", kSmallCaps},    {u"lmcsco", kItalicSmallCaps},
    {u"lmss", kSans},          {u"lmssbx", kSansBold},     {u"lmsso", kSansItalic},
    {u"lmssbo", kSansBoldItalic}, {u"lmssdc", kSansBold},  {u"lmssdo", kSansBoldItalic},
    {u"lmssq", kSans},         {u"lmssqbx", kSansBold},    {u"lmssqo", kSansItalic},
    {u"lmssqbo", kSansBoldItalic},
    {u"lmtt", kTypewriter},    {u"lmtti", kTypewriterItalic}, {u"lmtto", kTypewriterItalic},
    {u"lmtcsc", kTypewriterSmallCaps}, {u"lmtl", kTypewriter}, {u"lmtk", kTypewriterBold},
    {u"lmvtt", kTypewriter},   {u"lmvtto", kTypewriterItalic},
    {u"eurm", kRoman},         {u"eurb", kBold},           {u"eufm", kRoman},
    {u"eufb", kBold},          {u"eusm", kRoman},          {u"eusb", kBold},
};

// The shape and weight codes after the EC, TC and cm-super prefixes ("ec", "tc", "sf").
constexpr Stem kCodes[] = {
    {u"rm", kRoman},          {u"sl", kItalic},         {u"ti", kItalic},
    {u"ui", kItalic},         {u"bx", kBold},           {u"rb", kBold},
    {u"bl", kBoldItalic},     {u"bi", kBoldItalic},     {u"cc", kSmallCaps},
    {u"xc", kBoldSmallCaps},  {u"oc", kItalicSmallCaps}, {u"ss", kSans},
    {u"si", kSansItalic},     {u"sx", kSansBold},       {u"so", kSansBoldItalic},
    {u"tt", kTypewriter},     {u"it", kTypewriterItalic}, {u"st", kTypewriterItalic},
    {u"tc", kTypewriterSmallCaps}, {u"vt", kTypewriter}, {u"vi", kTypewriterItalic},
};

// Each prefix must be two letters long, because texFontStyle compares exactly the first two units
// of a four-letter stem with it.
constexpr std::u16string_view kCodePrefixes[] = {u"ec", u"tc", u"sf"};

// Changes A to Z alone and leaves other units as they are, so the result does not depend on the
// locale.
char16_t lowerAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }
bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The name without surrounding spaces and without the design size digits, in lower case.
std::u16string stemOf(std::u16string_view name) {
    // Spaces go before digits, so that "CMR10 " still loses its size. For "SFBX1095", end moves
    // from 8 to 4 and the stem is "sfbx". A space between letters and digits stays: "cmr 10" gives
    // "cmr " and matches no table entry. A name of digits or spaces alone gives an empty stem.
    size_t first = 0, end = name.size();
    while (first < end && name[first] == u' ') ++first;
    while (end > first && name[end - 1] == u' ') --end;
    while (end > first && isDigit(name[end - 1])) --end;
    std::u16string stem;
    for (size_t k = first; k < end; ++k) stem += lowerAscii(name[k]);
    return stem;
}

struct AlphabetStem {
    std::u16string_view name;
    MathAlphabet alphabet;
};

constexpr AlphabetStem kAlphabetStems[] = {
    {u"cmsy", MathAlphabet::kScript},       {u"cmbsy", MathAlphabet::kScript},  {u"lmsy", MathAlphabet::kScript},
    {u"lmbsy", MathAlphabet::kScript},      {u"txsy", MathAlphabet::kScript},   {u"txsys", MathAlphabet::kScript},
    {u"txbsy", MathAlphabet::kScript},      {u"txbsys", MathAlphabet::kScript}, {u"pxsy", MathAlphabet::kScript},
    {u"pxsys", MathAlphabet::kScript},      {u"eusm", MathAlphabet::kScript},   {u"eusb", MathAlphabet::kScript},
    {u"rsfs", MathAlphabet::kScript},       {u"eufm", MathAlphabet::kFraktur},  {u"eufb", MathAlphabet::kFraktur},
    {u"msbm", MathAlphabet::kDoubleStruck},
};

struct PictureFont {
    std::u16string_view stem;
    bool sized;  // the name ends in a design size (the txfonts and pxfonts names have none)
};

// The flag keeps ordinary words apart from font names: "line10" counts as a picture font, a font
// called just "Line" does not.
constexpr PictureFont kPictureFonts[] = {
    {u"cmex", true},    {u"lmex", true}, {u"euex", true},  {u"txexs", false},  {u"txbexs", false},  {u"pxexs", false},
    {u"pxbexs", false}, {u"line", true}, {u"linew", true}, {u"lcircle", true}, {u"lcirclew", true},
};

// Skips trailing spaces as stemOf does, so both agree on whether there are digits to strip.
bool endsInDigit(std::u16string_view name) {
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    return !name.empty() && isDigit(name.back());
}

}  // namespace

// Works with or without a design size: "cmsy10" and "txsy" both give kScript.
MathAlphabet mathAlphabetOf(std::u16string_view normalizedName) {
    const std::u16string stem = stemOf(normalizedName);
    for (const AlphabetStem& known : kAlphabetStems)
        if (stem == known.name) return known.alphabet;
    return MathAlphabet::kNone;
}

bool isTexMathsFont(std::u16string_view normalizedName) {
    // Lists just the maths fonts without an entry in kAlphabetStems; the symbol and script fonts
    // come in through mathAlphabetOf below.
    constexpr std::u16string_view kMathsStems[] = {u"cmmi", u"cmmib", u"lmmi", u"lmmib", u"rtxmi", u"rntxmi",
                                                   u"txmi", u"rpxmi", u"msam", u"eurm",  u"eurb"};
    const std::u16string stem = stemOf(normalizedName);
    return mathAlphabetOf(normalizedName) != MathAlphabet::kNone ||
           std::find(std::begin(kMathsStems), std::end(kMathsStems), stem) != std::end(kMathsStems);
}

bool texFontDrawsPictures(std::u16string_view normalizedName) {
    const std::u16string stem = stemOf(normalizedName);
    // Must be read from the full name, since the stem has already lost its digits.
    const bool sized = endsInDigit(normalizedName);
    return std::any_of(std::begin(kPictureFonts), std::end(kPictureFonts),
                       [&](const PictureFont& font) { return stem == font.stem && sized == font.sized; });
}

// An empty result means the name is not recognised, which differs from a roman font such as
// "cmr10": that returns a style with every flag false.
std::optional<TexFontStyle> texFontStyle(std::u16string_view normalizedName) {
    // A TeX name ends in its design size.
    if (!endsInDigit(normalizedName)) return std::nullopt;
    const std::u16string stem = stemOf(normalizedName);
    if (stem.empty()) return std::nullopt;
    for (const Stem& known : kStems)
        if (stem == known.name) return known.style;
    // Two letters of prefix and two of code: "ecbx1095" has the stem "ecbx", "ec" matches, and
    // "bx" gives bold. The length test also keeps both compare calls within the stem.
    if (stem.size() == 4)
        for (std::u16string_view prefix : kCodePrefixes)
            if (stem.compare(0, 2, prefix) == 0)
                for (const Stem& code : kCodes)
                    if (stem.compare(2, 2, code.name) == 0) return code.style;
    return std::nullopt;
}

}  // namespace tessaly
