#include "extract/TexFontNames.h"

#include <string>

namespace tessaly {

namespace {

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

constexpr std::u16string_view kCodePrefixes[] = {u"ec", u"tc", u"sf"};

char16_t lowerAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }
bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

std::optional<TexFontStyle> texFontStyle(std::u16string_view normalizedName) {
    // The name without surrounding spaces and its design size; a TeX name has a size.
    size_t first = 0, end = normalizedName.size();
    while (first < end && normalizedName[first] == u' ') ++first;
    while (end > first && normalizedName[end - 1] == u' ') --end;
    size_t stemEnd = end;
    while (stemEnd > first && isDigit(normalizedName[stemEnd - 1])) --stemEnd;
    if (stemEnd == end || stemEnd == first) return std::nullopt;
    std::u16string stem;
    for (size_t k = first; k < stemEnd; ++k) stem += lowerAscii(normalizedName[k]);
    for (const Stem& known : kStems)
        if (stem == known.name) return known.style;
    if (stem.size() == 4)
        for (std::u16string_view prefix : kCodePrefixes)
            if (stem.compare(0, 2, prefix) == 0)
                for (const Stem& code : kCodes)
                    if (stem.compare(2, 2, code.name) == 0) return code.style;
    return std::nullopt;
}

}  // namespace tessaly
