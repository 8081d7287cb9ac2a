#pragma once
// The bullet a line of text starts with, for the paragraph bullet that replaces it: a bullet
// character alone in the line's first record, or first in it and followed by a space, set apart
// from the item's text after it. Numbered items are not bullets: they stay typed text.

#include <optional>

#include "pptx/KSPPTXParagraph.h"
#include "records/TextGroups.h"

namespace tessaly::pptx {

struct LineBullet {
    CKS_TextFontInfo* record = nullptr;  // the record that draws the bullet (font, size, colour)
    char16_t character = 0;
    size_t textRecord = 0;  // the line's record where the item's text starts
    size_t textOffset = 0;  // UTF-16 units of that record before the text (the bullet and its spaces)
    double textX = 0;       // where the text starts on the page
};

std::optional<LineBullet> lineBullet(const TextLine& line);

// Whether another of `lines` ends just before `bullet` on its row: then the bullet is no list
// item's but a character inside a line (a composition in a formula, a degree sign).
bool followsTextOnItsRow(const LineBullet& bullet, const std::vector<const TextLine*>& lines);

// The item's text of `line`, without its bullet: the line's records from the one where the text
// starts. When the bullet shares that record, `trimmed` becomes a copy of it that starts at the
// text, and takes its place.
TextLine itemTextOf(const TextLine& line, const LineBullet& bullet, CKS_TextFontInfo& trimmed);

// The paragraph bullet that draws `bullet` as the page does: its character in the typeface, size
// and colour a run of its record would have, its size relative to the item's first run.
ParagraphBullet paragraphBulletOf(const LineBullet& bullet, const KSPPTXRun& firstRun);

}  // namespace tessaly::pptx
