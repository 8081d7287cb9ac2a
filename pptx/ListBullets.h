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

// The text a paragraph of a line holds: the item's text after the line's bullet, or the whole line
// without one. It owns the copy of a record the bullet shares with the text.
class ListItemText {
public:
    ListItemText(const TextLine& line, std::optional<LineBullet> bullet);
    ListItemText(const ListItemText&) = delete;
    ListItemText& operator=(const ListItemText&) = delete;

    const TextLine& line() const { return bullet_ ? item_ : line_; }
    // Where the text starts on the page.
    double textX() const { return bullet_ ? bullet_->textX : line_.front()->x; }
    // Gives `paragraph` the bullet, drawn in the page's place before the text that `firstRun` starts:
    // its indent back from the text to the bullet. Nothing for a line without a bullet.
    void placeBullet(KSPPTXParagraph& paragraph, const KSPPTXRun& firstRun) const;

private:
    const TextLine& line_;
    std::optional<LineBullet> bullet_;
    CKS_TextFontInfo trimmed_;
    TextLine item_;
};

// The paragraph bullet that draws `bullet` as the page does: its character in the typeface, size
// and colour a run of its record would have, its size relative to the item's first run.
ParagraphBullet paragraphBulletOf(const LineBullet& bullet, const KSPPTXRun& firstRun);

}  // namespace tessaly::pptx
