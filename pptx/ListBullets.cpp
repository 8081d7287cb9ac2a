#include "pptx/ListBullets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "platform/TextConvert.h"
#include "pptx/TextRuns.h"
#include "records/BulletCharacters.h"

namespace tessaly::pptx {

namespace {

bool isSpace(char16_t unit) { return unit == u' ' || unit == u'\u00A0' || unit == u'\t'; }

bool isBlank(std::u16string_view text) {
    for (char16_t unit : text)
        if (!isSpace(unit)) return false;
    return true;
}

// Text may start this far (points) inside the bullet's advance: the advance of a bullet glyph
// can include some space after it.
constexpr double kOverlapSlack = 0.5;
// Text ending this many ems before a bullet on its row is the start of the bullet's line (an
// operator is set about 0.2 em after what it follows); columns lie at least an em apart.
constexpr double kRowGapInEm = 0.6;

// Where the character at `index` of a record's text starts on the page: from the record's
// character positions where it has them, else by the share of the characters before it.
double startOf(const CKS_TextFontInfo& record, size_t index) {
    if (index == 0) return record.x;
    if (record.characterStarts.size() == record.text.size() + 1) return record.characterStarts[index];
    return record.x + record.width * static_cast<double>(index) / static_cast<double>(record.text.size());
}

}  // namespace

std::optional<LineBullet> lineBullet(const TextLine& line) {
    if (line.empty()) return std::nullopt;
    CKS_TextFontInfo& first = *line.front();
    const std::u16string& text = first.text;
    size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at == text.size() || !isBulletCharacter(text[at])) return std::nullopt;
    LineBullet bullet;
    bullet.record = &first;
    bullet.character = text[at];
    size_t after = at + 1;
    while (after < text.size() && isSpace(text[after])) ++after;
    if (after < text.size()) {
        // Text in the bullet's own record: set apart by at least one space.
        if (after == at + 1) return std::nullopt;
        bullet.textOffset = after;
        bullet.textX = startOf(first, after);
        return bullet;
    }
    // A bullet record of its own: the text starts at the next record that shows something (gap
    // fillers and spaces between are the bullet's indent).
    size_t next = 1;
    while (next < line.size() && isBlank(line[next]->text)) ++next;
    if (next == line.size() || line[next]->x < first.x + first.width - kOverlapSlack) return std::nullopt;
    bullet.textRecord = next;
    // Spaces the text's record starts with are the indent's too.
    const CKS_TextFontInfo& item = *line[next];
    size_t spaces = 0;
    while (spaces < item.text.size() && isSpace(item.text[spaces])) ++spaces;
    if (spaces > 0 && item.characterStarts.size() == item.text.size() + 1) bullet.textOffset = spaces;
    bullet.textX = startOf(item, bullet.textOffset);
    return bullet;
}

bool followsTextOnItsRow(const LineBullet& bullet, const std::vector<const TextLine*>& lines) {
    const CKS_TextFontInfo& mark = *bullet.record;
    const double middle = (mark.emTop + mark.emBottom) / 2;
    for (const TextLine* line : lines) {
        if (!line || line->empty()) continue;
        const CKS_TextFontInfo& head = *line->front();
        if (&head == &mark || !(middle >= head.lineEmTop && middle <= head.lineEmBottom)) continue;
        const double end = head.x + head.lineWidth;
        const double reach = kRowGapInEm * std::max(mark.fontSize, head.fontSize);
        if (head.x < mark.x && end <= mark.x + kOverlapSlack && end >= mark.x - reach) return true;
    }
    return false;
}

TextLine itemTextOf(const TextLine& line, const LineBullet& bullet, CKS_TextFontInfo& trimmed) {
    TextLine item(line.begin() + static_cast<std::ptrdiff_t>(bullet.textRecord), line.end());
    if (bullet.textOffset == 0) return item;
    const CKS_TextFontInfo& shared = *line[bullet.textRecord];
    trimmed = shared;
    trimmed.text.erase(0, bullet.textOffset);
    trimmed.width = shared.x + shared.width - bullet.textX;
    trimmed.x = bullet.textX;
    if (trimmed.characterStarts.size() > bullet.textOffset)
        trimmed.characterStarts.erase(trimmed.characterStarts.begin(),
                                      trimmed.characterStarts.begin() + static_cast<std::ptrdiff_t>(bullet.textOffset));
    item.front() = &trimmed;
    return item;
}

ListItemText::ListItemText(const TextLine& line, std::optional<LineBullet> bullet)
    : line_(line), bullet_(std::move(bullet)) {
    if (bullet_) item_ = itemTextOf(line_, *bullet_, trimmed_);
}

void ListItemText::placeBullet(KSPPTXParagraph& paragraph, const KSPPTXRun& firstRun) const {
    if (!bullet_) return;
    paragraph.indent = static_cast<float>(bullet_->record->x - bullet_->textX);
    paragraph.bullet = paragraphBulletOf(*bullet_, firstRun);
}

ParagraphBullet paragraphBulletOf(const LineBullet& bullet, const KSPPTXRun& firstRun) {
    const LineRuns own = buildLineRuns(TextLine{bullet.record}, nullptr);
    ParagraphBullet made;
    const std::string character = platform::utf16ToUtf8(std::u16string(1, bullet.character));
    made.character = KSString(character.c_str());
    if (own.runs.empty()) return made;
    const KSPPTXRun& look = own.runs.front();
    made.typeface = look.latinTypeface;
    made.colour = look.colour;
    if (firstRun.fontSize > 0 && look.fontSize > 0)
        made.sizePercent = static_cast<int>(std::lround(look.fontSize / firstRun.fontSize * 100000));
    return made;
}

}  // namespace tessaly::pptx
