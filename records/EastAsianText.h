#pragma once
// Chinese, Japanese and Korean text next to Latin text: which characters viewers draw with a run's
// East Asian typeface, and the space LibreOffice adds where the two scripts meet. The slide writer
// widens a text box by that space; a table cell cannot grow, so the table detection keeps lines
// that would not fit out of tables.

#include <string>

namespace tessaly {

// The space LibreOffice puts between East Asian and Latin characters (its automatic spacing of
// Asian and non-Asian text, which PowerPoint does not add), in em; measured: 2.28 points at 10.
inline constexpr double kEastAsianLatinGapInEm = 0.25;

// Chinese, Japanese and Korean characters, full-width forms included.
inline bool isEastAsian(char16_t unit) {
    return (unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0xAC00 && unit <= 0xD7AF) ||
           (unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0xFF00 && unit <= 0xFFEF) ||
           (unit >= 0xD840 && unit <= 0xD87F);
}

// Boundaries between an East Asian character and a Latin letter or digit, next to each other.
inline int eastAsianLatinBoundaries(const std::u16string& text) {
    auto isSpace = [](char16_t unit) { return unit == u' ' || unit == 0x00A0; };
    int count = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const bool a = isEastAsian(text[i - 1]), b = isEastAsian(text[i]);
        const bool latinA = !a && !isSpace(text[i - 1]), latinB = !b && !isSpace(text[i]);
        if ((a && latinB) || (latinA && b)) ++count;
    }
    return count;
}

}  // namespace tessaly
