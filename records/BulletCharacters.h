#pragma once
// The characters that mark the items of a bulleted list, and a text record that draws nothing
// but one of them. The page layout keeps such a record on the line of the item it marks; the
// slide writer turns it into the paragraph's bullet.

#include <string_view>

namespace tessaly {

// Bullets as pages set them: dots, squares, circles, triangles and arrows, and the bullets of
// the Symbol and Wingdings fonts where a font maps them to its private-use codes. Dashes and
// numbers are not bullets: a dash can start any line, and numbers stay typed text.
inline bool isBulletCharacter(char16_t unit) {
    switch (unit) {
        case u'\u2022':  // • bullet
        case u'\u25CF':  // ● black circle
        case u'\u25AA':  // ▪ small black square
        case u'\u25A0':  // ■ black square
        case u'\u25E6':  // ◦ white bullet
        case u'\u2023':  // ‣ triangular bullet
        case u'\u2219':  // ∙ bullet operator
        case u'\u25CB':  // ○ white circle
        case u'\u25A1':  // □ white square
        case u'\u27A2':  // ➢ arrowhead
        case u'\u27A4':  // ➤ arrowhead
        case u'\u25BA':  // ► black pointer
        case u'\u25B6':  // ▶ black triangle
        case u'\u25C6':  // ◆ black diamond
        case u'\u25C7':  // ◇ white diamond
        case u'\u2666':  // ♦ diamond suit
        case u'\u2756':  // ❖ diamond minus white X
        case u'\u2043':  // ⁃ hyphen bullet
        case u'\uF0B7':  // Symbol's bullet
        case u'\uF0A7':  // Wingdings' square
        case u'\uF076':  // Wingdings' diamond
        case u'\uF0D8':  // Wingdings' arrowhead
            return true;
        default: return false;
    }
}

// A record text of one bullet character, with nothing but spaces around it.
inline bool isLoneBullet(std::u16string_view text) {
    size_t first = 0, end = text.size();
    while (first < end && (text[first] == u' ' || text[first] == u'\u00A0')) ++first;
    while (end > first && (text[end - 1] == u' ' || text[end - 1] == u'\u00A0')) --end;
    return end == first + 1 && isBulletCharacter(text[first]);
}

}  // namespace tessaly
