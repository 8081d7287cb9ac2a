#pragma once
// Recognised words as text records, so that a scanned page's text goes through the same layout
// (lines, columns, one paragraph per line) and slide writing as text the PDF core extracts.

#include <vector>

#include "extract/TextLayout.h"
#include "ocr/RecognizedText.h"

namespace tessaly::ocr {

// Words the recogniser is less sure of than this (its confidence, 0-100) are left out: below it
// most words on clean 300 dpi renderings are noise read from pictures, rules and stains.
inline constexpr double kMinWordConfidence = 50.0;

// Capitals and ascenders of the Latin typefaces rise about this many ems above the baseline (0.66
// to 0.75 in Times, Arial and Calibri); the recogniser measures that height for each line.
inline constexpr double kAscenderInEm = 0.70;
// The ascent and descent lines of the records, in ems (those of Arial, the default family).
inline constexpr double kRecordAscentInEm = 0.905;
inline constexpr double kRecordDescentInEm = 0.212;

struct RecognitionSummary {
    int words = 0;              // words kept
    double meanConfidence = 0;  // their mean confidence, 0 when none
};

// Whether a recognised word is a reading of a rule rather than text: nothing but white space (the
// recogniser reads horizontal rules of tables as blank words) or nothing but vertical bars and
// underscores (vertical rules, underlines).
bool isRuleReading(const std::string& text);

// A line whose box is more than this many times as tall as it is wide, and more than
// kVerticalLineInAscenders ascender heights tall, runs down the page (text turned a quarter): its
// words cannot be laid out as upright text and stay in the page picture instead.
inline constexpr double kVerticalLineAspect = 2.0;
inline constexpr double kVerticalLineInAscenders = 3.0;

// Whether the line runs down the page (see kVerticalLineAspect).
bool isVerticalLine(const RecognizedLine& line);

// Removes the words below kMinWordConfidence (but those read from their shape), the readings of rules, vertical lines and the lines
// left without words; says what is left.
RecognitionSummary keepConfidentWords(std::vector<RecognizedLine>& lines);

// The font size of a line in points: its ascender height (or, when the recogniser gave none, the
// height of its box above the baseline) over kAscenderInEm.
double lineFontSize(const RecognizedLine& line, double pointsPerPixel);

// Appends one record per word to `records` (which owns them): pixel geometry times
// `pointsPerPixel`, every word of a line on the line's baseline with the line's font size, the
// family from the word's traits (serif, monospace) or the default sans serif, the word's ink
// colour, bold and italic.
void appendWordRecords(const std::vector<RecognizedLine>& lines, double pointsPerPixel, double pageWidth,
                       double pageHeight, TextRecordList& records);

}  // namespace tessaly::ocr
