#include "extract/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "extract/TextColumns.h"
#include "records/BulletCharacters.h"

namespace tessaly {

namespace {

// A record further right than this many widths of the previous record starts a new line.
constexpr double kLineBreakGapInWidths = 10.0;
// Two records whose metrics agree within this (points) are the same text drawn twice ...
constexpr float kDuplicateTolerance = 0.01f;
// ... when the second starts less than this share of the first's width to the right.
constexpr double kDuplicateShiftInWidths = 0.5;
// A line is split where a record starts more than this many widths of its predecessor later.
constexpr double kSplitDistanceInWidths = 5.0;
// A bullet alone in its record stays on the line of the text after it when that text starts
// within this many ems of the text's size after the bullet: list indents set the text 1 to 2.5 em
// after the bullet, further than the gaps that otherwise break or split a line.
constexpr double kMaxBulletGapInEm = 4.0;
// Gaps wider than this (points) get a filler; computed in double like the fillers it holds.
constexpr double kFillerThreshold = kMinFillerSpaces * kFillerSpaceWidth;
// Start values of the extent searches (points; larger than any page).
constexpr double kExtentSearchStart = 999999.0;

// Whether `bullet` is a lone bullet that marks the list item whose text starts with `text`.
bool isBulletOf(const CKS_TextFontInfo* bullet, const CKS_TextFontInfo* text) {
    const double gap = text->x - bullet->x - bullet->width;
    return text->x > bullet->x && gap <= kMaxBulletGapInEm * text->fontSize && isLoneBullet(bullet->text);
}

// Whether a bullet is set beside a line of text: the middle of its em box lies within the text's
// (a bullet smaller than its text is often raised to the text's middle, off its baseline).
bool isBesideText(const CKS_TextFontInfo* bullet, const CKS_TextFontInfo* text) {
    const double middle = (bullet->emTop + bullet->emBottom) / 2;
    return middle >= text->emTop && middle <= text->emBottom;
}

// Sub- and superscripts, raised or lowered logo letters and runs of another font set a little
// off the baseline stay in their line when their baseline is within this many font sizes of the
// line's (superscripts rise about 0.35 em, subscripts drop about 0.2 em; the lines of a paragraph
// are a whole line height apart) ...
constexpr double kScriptShiftInEm = 0.5;
// ... and they start within this many font sizes of the end of the record before them (logo
// letters tuck back under their neighbour; the next column of a page starts much further on).
constexpr double kScriptReachInEm = 0.5;

// Text drawn twice for a shadow or fake bold: the same text at the same size, the copy moved by
// less than half its width sideways and less than this many font sizes up or down.
constexpr double kCopyShiftInEm = 0.2;
// Bands of the copy search beyond this are all the same band (keeps the conversion in range).
constexpr double kBandLimit = 1e9;

bool isTurned(const CKS_TextFontInfo* record) { return record->rotation > 0; }

bool differsLittle(double a, double b) { return std::fabs(static_cast<float>(a - b)) < kDuplicateTolerance; }

// The same text drawn again a little to the right, with the same metrics, to look bold. Other
// text starting inside the previous record's width is not a copy: a record's width can take in
// wide word spacing that the next string's own position then takes back.
bool isFakeBoldCopy(const CKS_TextFontInfo* previous, const CKS_TextFontInfo* candidate) {
    const double dx = candidate->x - previous->x;
    return differsLittle(candidate->top, previous->top) && differsLittle(candidate->baseline, previous->baseline) &&
           differsLittle(candidate->bottom, previous->bottom) && differsLittle(candidate->height, previous->height) &&
           dx > 0 && dx < kDuplicateShiftInWidths * previous->width && !previous->text.empty() &&
           candidate->text == previous->text;
}

// A record on a baseline of its own that belongs to the line all the same: a sub- or superscript
// (or a letter of a logo) right where the previous record ends.
bool isScriptOfLine(const CKS_TextFontInfo* first, const CKS_TextFontInfo* previous,
                    const CKS_TextFontInfo* candidate) {
    const double size = std::max(first->fontSize, candidate->fontSize);
    const double gap = candidate->x - previous->x - previous->width;
    return std::fabs(candidate->baseline - first->baseline) < kScriptShiftInEm * size &&
           std::fabs(gap) < kScriptReachInEm * std::max(previous->fontSize, candidate->fontSize);
}

bool isCopyOf(const CKS_TextFontInfo* original, const CKS_TextFontInfo* copy) {
    return std::fabs(copy->fontSize - original->fontSize) < kDuplicateTolerance &&
           std::fabs(copy->x - original->x) < kDuplicateShiftInWidths * original->width &&
           std::fabs(copy->baseline - original->baseline) < kCopyShiftInEm * original->fontSize;
}

// Marks the records that a later record of the page repeats almost on top of them: shadows and
// fake bold drawn in any direction. The copy drawn last is the one a reader sees (a shadow is drawn
// first, in grey, and covered by the text), so it stays, with its position and colour. Blank
// records are never copies. Records are looked up by their text and a band of the page one font
// size high, so that pages repeating a short text many times (table cells, leader dots) stay cheap.
std::vector<bool> findRepeatedCopies(const TextRecordList& records) {
    std::vector<bool> copies(records.size(), false);
    std::map<std::pair<long, std::u16string>, std::vector<std::size_t>> later;  // by band and text
    auto bandOf = [](const CKS_TextFontInfo* record) {
        const double band = record->fontSize > 0 ? std::floor(record->baseline / record->fontSize) : 0.0;
        return std::isfinite(band) ? static_cast<long>(std::clamp(band, -kBandLimit, kBandLimit)) : 0L;
    };
    for (std::size_t i = records.size(); i-- > 0;) {
        const CKS_TextFontInfo* record = records[i];
        if (record->text.find_first_not_of(u' ') == std::u16string::npos) continue;
        const long band = bandOf(record);
        for (long near = band - 1; near <= band + 1 && !copies[i]; ++near) {
            const auto found = later.find({near, record->text});
            if (found == later.end()) continue;
            for (std::size_t j : found->second)
                if (isCopyOf(records[j], record)) {
                    copies[i] = true;
                    break;
                }
        }
        if (!copies[i]) later[{band, record->text}].push_back(i);
    }
    return copies;
}

bool hasVisibleText(const TextLine& line) {
    for (const CKS_TextFontInfo* record : line)
        if (record->text.find_first_not_of(u' ') != std::u16string::npos) return true;
    return false;
}

bool isWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0' || c == u'\u3000';
}

void swapContents(CKS_TextFontInfo* a, CKS_TextFontInfo* b) {
    CKS_TextFontInfo held(*a);
    *a = *b;
    *b = held;
}

}  // namespace

std::vector<std::unique_ptr<TextLine>> groupLines(const TextRecordList& records) {
    const std::vector<bool> copies = findRepeatedCopies(records);
    auto belongsToNoLine = [&](std::size_t index) {
        const CKS_TextFontInfo* record = records[index];
        return isTurned(record) || record->mirrored == 1 || copies[index];
    };
    std::vector<std::unique_ptr<TextLine>> lines;
    std::size_t i = 0;
    while (i < records.size()) {
        if (belongsToNoLine(i)) {
            ++i;
            continue;
        }
        CKS_TextFontInfo* first = records[i];
        auto line = std::make_unique<TextLine>();
        line->push_back(first);
        CKS_TextFontInfo* previous = first;
        double summedWidth = first->width;
        std::size_t next = i + 1;
        for (; next < records.size(); ++next) {
            CKS_TextFontInfo* candidate = records[next];
            if (belongsToNoLine(next)) continue;  // the line goes on after them
            const bool bulletsThis =
                line->size() == 1 && isBulletOf(previous, candidate) && isBesideText(previous, candidate);
            if (candidate->baseline != first->baseline && candidate->baseline != previous->baseline &&
                !isScriptOfLine(first, previous, candidate) && !bulletsThis)
                break;
            const double gap = candidate->x - previous->x - previous->width;
            if (gap > 0 && previous->width > 0 && gap > kLineBreakGapInWidths * previous->width && !bulletsThis) break;
            if (isFakeBoldCopy(previous, candidate)) continue;
            line->push_back(candidate);
            summedWidth += candidate->width;
            previous = candidate;
        }
        i = next;
        if (!hasVisibleText(*line)) continue;
        first->lineWidth = summedWidth;
        lines.push_back(std::move(line));
    }
    return lines;
}

void orderWithinLines(std::vector<std::unique_ptr<TextLine>>& lines) {
    for (auto& line : lines) {
        const std::size_t n = line->size();
        for (std::size_t pass = 1; pass < n; ++pass)
            for (std::size_t j = 0; j + pass < n; ++j) {
                CKS_TextFontInfo* left = (*line)[j];
                CKS_TextFontInfo* right = (*line)[j + 1];
                if (right->x < left->x && !isTurned(left)) swapContents(left, right);
            }
    }
}

void splitAtWideGaps(std::vector<std::unique_ptr<TextLine>>& lines) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        TextLine& line = *lines[k];
        for (std::size_t j = 0; j + 1 < line.size(); ++j) {
            const CKS_TextFontInfo* p = line[j];
            const CKS_TextFontInfo* q = line[j + 1];
            const float distance = static_cast<float>(q->x - p->x);
            if (isTurned(p) || !(distance > kSplitDistanceInWidths * p->width)) continue;
            if (j == 0 && isBulletOf(p, q)) continue;  // a list item's bullet stays with its text
            auto rest = std::make_unique<TextLine>(line.begin() + static_cast<std::ptrdiff_t>(j + 1), line.end());
            line.resize(j + 1);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(k + 1), std::move(rest));
            ++k;  // the new line is not examined again
            break;
        }
    }
}

void orderLines(std::vector<std::unique_ptr<TextLine>>& lines) {
    const std::size_t n = lines.size();
    for (std::size_t pass = 1; pass < n; ++pass)
        for (std::size_t j = 0; j + pass < n; ++j) {
            const CKS_TextFontInfo* upper = lines[j]->front();
            const CKS_TextFontInfo* lower = lines[j + 1]->front();
            if (lower->emTop < upper->emTop && !isTurned(upper)) std::swap(lines[j], lines[j + 1]);
        }
}

void measureLines(std::vector<std::unique_ptr<TextLine>>& lines) {
    for (auto& line : lines) {
        CKS_TextFontInfo* first = line->front();
        if (!isTurned(first)) {
            double top = kExtentSearchStart, bottom = 0, emTop = kExtentSearchStart, emBottom = 0;
            for (const CKS_TextFontInfo* record : *line) {
                top = std::min(top, record->top);
                bottom = std::max(bottom, record->bottom);
                emTop = std::min(emTop, record->emTop);
                emBottom = std::max(emBottom, record->emBottom);
            }
            first->lineTop = top;
            first->lineBottom = bottom;
            first->lineEmTop = emTop;
            first->lineEmBottom = emBottom;
        }
        if (line->size() >= 2) {
            const CKS_TextFontInfo* last = line->back();
            first->lineWidth = last->x - first->x + last->width;
        }
    }
}

// How wide a gap between `r` and the record after it, `s`, must be to be a word space.
double wordSpaceAfter(const CKS_TextFontInfo& r, const CKS_TextFontInfo& s) {
    const double wordSpace = kWordSpaceInEm * r.fontSize;
    if (!r.fixedPitch || !s.fixedPitch || r.fontSize != s.fontSize || r.text.empty()) return wordSpace;
    const double pitch = r.width / static_cast<double>(r.text.size());
    return std::max(wordSpace, kFixedPitchSpaceShare * pitch);
}

void separateWords(std::vector<std::unique_ptr<TextLine>>& lines) {
    for (auto& line : lines)
        for (std::size_t j = 0; j + 1 < line->size(); ++j) {
            CKS_TextFontInfo* r = (*line)[j];
            const CKS_TextFontInfo* s = (*line)[j + 1];
            if (isTurned(r) || r->text.empty() || s->text.empty()) continue;
            const double gap = s->x - r->x - r->width;
            if (gap > kFillerThreshold || !(gap > wordSpaceAfter(*r, *s))) continue;
            if (isWhiteSpace(r->text.back()) || isWhiteSpace(s->text.front())) continue;
            r->text += u' ';
        }
}

void insertGapFillers(std::vector<std::unique_ptr<TextLine>>& lines, TextRecordList& records) {
    for (auto& line : lines)
        for (std::size_t j = 0; j + 1 < line->size(); ++j) {
            const CKS_TextFontInfo* r = (*line)[j];
            const CKS_TextFontInfo* s = (*line)[j + 1];
            const double gap = s->x - r->x - r->width;
            if (isTurned(r) || gap < 0 || !(gap > kFillerThreshold)) continue;
            const int spaces = static_cast<int>(gap / kFillerSpaceWidth);
            CKS_TextFontInfo* filler = r->copy();
            filler->text.assign(static_cast<std::size_t>(spaces), u' ');
            filler->fontName = u"Calibri";
            filler->fontSize = kFillerFontSize;
            filler->x = r->x + r->width;
            filler->width = spaces * kFillerSpaceWidth;
            records.push_back(filler);
            line->insert(line->begin() + static_cast<std::ptrdiff_t>(j + 1), filler);
            ++j;  // the next pair is (s, the record after s)
        }
}

std::vector<TextSection> assembleSections(const std::vector<std::unique_ptr<TextLine>>& lines) {
    std::vector<TextSection> sections;
    std::size_t k = 0;
    while (k < lines.size()) {
        CKS_TextFontInfo* head = lines[k]->front();
        const int columnCount = std::clamp(head->columnCount, 1, CKS_TextFontInfo::kMaxColumnRects);
        std::vector<TextColumn> columns(static_cast<std::size_t>(columnCount));
        std::size_t end = k + 1;
        while (end < lines.size() && lines[end]->front()->sectionStart != 1) ++end;

        for (std::size_t l = k; l < end; ++l) {
            CKS_TextFontInfo* r = lines[l]->front();
            std::size_t column = 0;
            for (int i = 0; i < columnCount; ++i) {
                const ColumnRect& rect = head->columnRects[static_cast<std::size_t>(i)];
                if (!(r->x + r->lineWidth < rect.x) && !(rect.x + rect.width < r->x)) {
                    column = static_cast<std::size_t>(i);
                    if (r != head) r->columnRects = head->columnRects;
                    break;
                }
            }
            columns[column].push_back(lines[l].get());
        }

        TextSection section;
        for (TextColumn& column : columns) {
            if (column.empty()) continue;
            column.front()->front()->columnCount = columnCount;
            section.push_back(std::move(column));
        }
        // A section whose first column stays empty keeps its other columns: dropping it would
        // drop its head line from the slide.
        sections.push_back(std::move(section));
        k = end;
    }
    return sections;
}

PageTextLayout layoutPage(TextRecordList& records) {
    PageTextLayout layout;
    layout.lines = groupLines(records);
    orderWithinLines(layout.lines);
    splitAtWideGaps(layout.lines);
    orderLines(layout.lines);
    measureLines(layout.lines);
    detectColumns(layout.lines);
    separateWords(layout.lines);
    insertGapFillers(layout.lines, records);
    layout.sections = assembleSections(layout.lines);
    return layout;
}

}  // namespace tessaly
