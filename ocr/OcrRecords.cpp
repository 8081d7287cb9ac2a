#include "ocr/OcrRecords.h"

#include <algorithm>

#include "extract/FontFamilies.h"
#include "platform/TextConvert.h"

namespace tessaly::ocr {

namespace {

// A line smaller than this (points) is no text a slide can show; the recogniser's row model can
// collapse on a line of punctuation.
constexpr double kSmallestFontSize = 1.0;

}  // namespace

bool isRuleReading(const std::string& text) { return text.find_first_not_of(" \t\r\n|_") == std::string::npos; }

bool isVerticalLine(const RecognizedLine& line) {
    const double height = line.box.height();
    const double ascender = line.ascenderHeight > 0 ? line.ascenderHeight : line.box.width();
    return height > kVerticalLineAspect * line.box.width() && height > kVerticalLineInAscenders * ascender;
}

RecognitionSummary keepConfidentWords(std::vector<RecognizedLine>& lines) {
    std::erase_if(lines, isVerticalLine);
    RecognitionSummary summary;
    double total = 0;
    for (RecognizedLine& line : lines) {
        std::erase_if(line.words, [](const RecognizedWord& word) {
            return (!(word.confidence >= kMinWordConfidence) && !word.readFromShape) || isRuleReading(word.text);
        });
        for (const RecognizedWord& word : line.words) total += word.confidence;
        summary.words += static_cast<int>(line.words.size());
    }
    std::erase_if(lines, [](const RecognizedLine& line) { return line.words.empty(); });
    if (summary.words > 0) summary.meanConfidence = total / summary.words;
    return summary;
}

double lineFontSize(const RecognizedLine& line, double pointsPerPixel) {
    double ascender = line.ascenderHeight;
    if (!(ascender > 0)) ascender = line.baseline - line.box.top;
    return std::max(kSmallestFontSize, ascender * pointsPerPixel / kAscenderInEm);
}

void appendWordRecords(const std::vector<RecognizedLine>& lines, double pointsPerPixel, double pageWidth,
                       double pageHeight, TextRecordList& records) {
    for (const RecognizedLine& line : lines) {
        const double size = lineFontSize(line, pointsPerPixel);
        // Every word of the line on one baseline and one size, so the layout keeps them in one line.
        const double baseline = static_cast<float>(line.baseline * pointsPerPixel);
        for (std::size_t i = 0; i < line.words.size(); ++i) {
            const RecognizedWord& word = line.words[i];
            auto* record = new CKS_TextFontInfo();
            record->text = platform::utf8ToUtf16(word.text);
            // The recogniser has already told the words apart: a word followed by another within a
            // space's reach takes the space, and its width runs to the next word, so that the
            // slide keeps both the space and the word's place, however narrow the gap between the
            // letters' ink.
            double width = word.box.width() * pointsPerPixel;
            if (i + 1 < line.words.size()) {
                const double gap = (line.words[i + 1].box.left - word.box.right) * pointsPerPixel;
                if (gap >= 0 && gap <= kMinFillerSpaces * kFillerSpaceWidth) {
                    record->text += u' ';
                    width += gap;
                }
            }
            FontTraits traits;
            traits.serif = word.serif;
            traits.fixedPitch = word.monospace;
            record->fontName = resolveViewerFamily(u"", traits, record->text);
            record->colorRed = word.inkRed;
            record->colorGreen = word.inkGreen;
            record->colorBlue = word.inkBlue;
            record->bold = word.bold ? 1 : 0;
            record->italic = word.italic ? 1 : 0;
            record->fontSize = size;
            record->x = static_cast<float>(word.box.left * pointsPerPixel);
            record->width = static_cast<float>(width);
            record->baseline = baseline;
            record->emTop = static_cast<float>(baseline - size);
            record->top = static_cast<float>(baseline - kRecordAscentInEm * size);
            record->bottom = record->emBottom = static_cast<float>(baseline + kRecordDescentInEm * size);
            record->height = size * (kRecordAscentInEm + kRecordDescentInEm);
            record->pageWidth = pageWidth;
            record->pageHeight = pageHeight;
            // The geometry is already in device space: an identity transformation, upright text.
            record->ctm = {1, 0, 0, 1, 0, 0};
            record->textMatrix = {size, 0, 0, size, record->x, baseline};
            record->startX = record->x;
            record->startY = record->baseline;
            record->advance = record->width;
            records.push_back(record);
        }
    }
}

}  // namespace tessaly::ocr
