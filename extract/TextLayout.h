#pragma once
// The layout of one page's text records: lines, their order and extents, gap fillers, and
// sections of one or more columns, ready for the slide writer. Plain functions over the records;
// no PDF core involved.

#include <vector>

#include "records/CKS_TextFontInfo.h"
#include "records/TextGroups.h"

namespace tessaly {

// A page's text records in drawing order, owned by whoever holds the list (the text collector).
using TextRecordList = std::vector<CKS_TextFontInfo*>;

// Filler spaces put into wide gaps of a line (Calibri 8 pt spaces, 1.84 pt each).
constexpr double kFillerSpaceWidth = 1.84;
constexpr double kFillerFontSize = 8.0;
constexpr int kMinFillerSpaces = 5;  // a gap is filled only when more than five spaces fit

// Two records of a line further apart than this many font sizes (of the earlier one) are two
// words. 0.15 em lies just below the narrowest space set between words, TeX's thin space of 1/6 em
// (0.167, after commas in formulas and in abbreviations), and above what separates the pieces of
// one word: pair kerning and letter spacing, italic corrections before punctuation ("f(", "P.",
// about 0.10-0.14 em) and paths or addresses drawn glyph by glyph ("/etc/hosts", 0.10 em apart),
// as measured over the strings of the shared corpus.
constexpr double kWordSpaceInEm = 0.15;
// Between two records of one fixed-pitch font, a gap is a word space only when it is wider than
// this share of the font's pitch (its space): code listings place every glyph on its own, in
// columns a little wider than the glyphs, and the jitter between them can exceed 0.15 em.
constexpr double kFixedPitchSpaceShare = 0.5;

// Runs the layout steps in order on `records`: lines, ordering within lines, splits at wide gaps,
// ordering of lines, line extents and widths, sections and columns, word spaces, gap fillers and
// the assembly of sections. Records are changed in place (line and section fields, swapped
// contents, an appended space); gap fillers are appended to `records`, which owns them.
PageTextLayout layoutPage(TextRecordList& records);

// The single steps, for tests and for the steps that build on each other.

// Step 1: groups the records into lines (rotated and mirrored text, duplicates drawn for fake
// bold and lines of nothing but spaces belong to no line). Sets each line's `lineWidth`.
std::vector<std::unique_ptr<TextLine>> groupLines(const TextRecordList& records);
// Step 2: orders each line's records by x (exchanging record contents).
void orderWithinLines(std::vector<std::unique_ptr<TextLine>>& lines);
// Step 3: splits each line once at the first gap wider than five times the earlier record's width.
void splitAtWideGaps(std::vector<std::unique_ptr<TextLine>>& lines);
// Step 4: orders the lines by the em top of their first record.
void orderLines(std::vector<std::unique_ptr<TextLine>>& lines);
// Steps 5 and 6: line extents and line widths on each line's first record.
void measureLines(std::vector<std::unique_ptr<TextLine>>& lines);
// Separates words that the PDF drew as separate strings with only a gap between them: appends a
// space to the earlier record when the gap is wider than a word space but too narrow for a filler.
void separateWords(std::vector<std::unique_ptr<TextLine>>& lines);
// Step 8: fills gaps wider than five filler spaces with a filler record (appended to `records`).
void insertGapFillers(std::vector<std::unique_ptr<TextLine>>& lines, TextRecordList& records);
// Step 9: gathers the lines into sections of columns, from the section and column fields.
std::vector<TextSection> assembleSections(const std::vector<std::unique_ptr<TextLine>>& lines);

}  // namespace tessaly
