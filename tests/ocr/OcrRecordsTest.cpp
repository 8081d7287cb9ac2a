/*
 * Tests two steps between recognized text and the records placed on a page. keepConfidentWords
 * filters a list of lines in place and sums up what is left; appendWordRecords turns each word
 * into a record, scaled from pixels to points. The hand-built lines share one geometry, with the
 * baseline 50 pixels below the top, so expected sizes and positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ocr/OcrRecords.h"
#include "platform/TextConvert.h"

namespace tessaly::ocr {
namespace {

RecognizedWord word(const std::string& text, PixelBox box, double confidence = 90) {
    RecognizedWord w;
    w.text = text;
    w.box = box;
    w.confidence = confidence;
    return w;
}

// A line at 300 dpi: 50 pixels of ascender (12 points at 300 dpi over 0.70 em = 17.1 pt).
RecognizedLine line(std::vector<RecognizedWord> words, int top = 100) {
    RecognizedLine l;
    // The box runs from the first word to the last, so the list must not be empty and must be
    // ordered from left to right; it is moved away only after these reads.
    l.box = {words.front().box.left, top, words.back().box.right, top + 64};
    l.baseline = top + 50;
    l.ascenderHeight = 50;
    l.descenderDepth = 14;
    l.words = std::move(words);
    return l;
}

constexpr double kPointsPerPixel = 72.0 / 300.0;

TEST(OcrRecords, KeepsConfidentWordsAndDropsRulesVerticalLinesAndEmptyLines) {
    std::vector<RecognizedLine> lines;
    lines.push_back(line({word("kept", {0, 100, 80, 150}, 96), word("unsure", {100, 100, 180, 150}, 30),
                          word("also", {200, 100, 260, 150}, 80)}));
    lines.push_back(line({word("  ", {0, 200, 2000, 204}, 95)}, 200));  // a table rule read as a blank
    lines.push_back(line({word("|", {500, 300, 504, 330}, 97)}, 300));  // a vertical rule
    lines.push_back(line({word("noise", {0, 400, 50, 450}, 10)}, 400));
    // The box and ascender are set by hand afterwards: 20 pixels wide and 500 tall, the shape of
    // text running up the page. With a confidence of 95, it is the shape and not a doubtful
    // reading that removes the line.
    RecognizedLine turned = line({word("SIDEWAYS", {900, 100, 920, 600}, 95)});
    turned.box = {900, 100, 920, 600};
    turned.ascenderHeight = 18;
    lines.push_back(turned);

    const RecognitionSummary summary = keepConfidentWords(lines);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].words.size(), 2u);
    EXPECT_EQ(lines[0].words[0].text, "kept");
    EXPECT_EQ(lines[0].words[1].text, "also");
    EXPECT_EQ(summary.words, 2);
    // Only the two kept words count: (96 + 80) / 2 = 88.
    EXPECT_DOUBLE_EQ(summary.meanConfidence, 88.0);
}

TEST(OcrRecords, RuleReadingsAreOnlyBlanksBarsAndUnderscores) {
    for (const char* rule : {"", " ", "|", "||", "__", " | "}) EXPECT_TRUE(isRuleReading(rule)) << '"' << rule << '"';
    for (const char* text : {"I", "l", "-", "a|b", "_init"}) EXPECT_FALSE(isRuleReading(text)) << text;
}

TEST(OcrRecords, FontSizeComesFromTheAscenderHeightOrElseTheBoxAboveTheBaseline) {
    RecognizedLine l = line({word("Word", {0, 100, 100, 150})});
    EXPECT_NEAR(lineFontSize(l, kPointsPerPixel), 50 * kPointsPerPixel / kAscenderInEm, 1e-9);
    // Zero stands for no measured ascender. The distance from box top to baseline is used instead:
    // 40 x 0.24 / 0.70 gives about 13.7 points.
    l.ascenderHeight = 0;
    l.box.top = 110;  // 40 pixels above the baseline at 150
    EXPECT_NEAR(lineFontSize(l, kPointsPerPixel), 40 * kPointsPerPixel / kAscenderInEm, 1e-9);
}

TEST(OcrRecords, WordsOfALineShareBaselineAndSizeAndCarryTheirSpace) {
    RecognizedWord first = word("Harbour", {300, 100, 600, 150});
    first.inkRed = 200;
    first.inkGreen = 10;
    first.inkBlue = 20;
    RecognizedWord second = word("lights", {630, 98, 840, 152});
    second.serif = true;
    RecognizedWord far = word("far", {1500, 100, 1600, 150});  // a gap wider than a filler: no space
    far.monospace = true;
    std::vector<RecognizedLine> lines{line({first, second, far})};
    TextRecordList records;
    appendWordRecords(lines, kPointsPerPixel, 612, 792, records);
    ASSERT_EQ(records.size(), 3u);

    const double size = 50 * kPointsPerPixel / kAscenderInEm;
    for (const CKS_TextFontInfo* r : records) {
        EXPECT_FLOAT_EQ(static_cast<float>(r->baseline), static_cast<float>(150 * kPointsPerPixel));
        EXPECT_DOUBLE_EQ(r->fontSize, size);
        EXPECT_LT(r->emTop, r->top);
        EXPECT_LT(r->top, r->baseline);
        EXPECT_GT(r->bottom, r->baseline);
        EXPECT_EQ(r->rotation, 0.0);
        EXPECT_EQ(r->pageWidth, 612);
    }
    // The word carries a trailing space and reaches to the start of the next one: 630 - 300 = 330
    // pixels, or 79.2 points, not its own 300. The 660 pixels after "lights" are too wide for
    // that, so it keeps its 210.
    EXPECT_EQ(records[0]->text, u"Harbour ");
    EXPECT_FLOAT_EQ(static_cast<float>(records[0]->x), static_cast<float>(300 * kPointsPerPixel));
    EXPECT_FLOAT_EQ(static_cast<float>(records[0]->width), static_cast<float>(330 * kPointsPerPixel));  // to "lights"
    EXPECT_EQ(records[1]->text, u"lights");
    EXPECT_FLOAT_EQ(static_cast<float>(records[1]->width), static_cast<float>(210 * kPointsPerPixel));
    EXPECT_EQ(records[2]->text, u"far");

    EXPECT_EQ(records[0]->colorRed, 200);
    EXPECT_EQ(records[0]->colorGreen, 10);
    EXPECT_EQ(records[0]->colorBlue, 20);
    EXPECT_EQ(records[0]->fontName, u"Arial");
    EXPECT_EQ(records[1]->fontName, u"Times New Roman");
    EXPECT_EQ(records[2]->fontName, u"Courier New");
    // The list holds plain pointers, so the records have to be released by hand once they have
    // been checked.
    for (CKS_TextFontInfo* r : records) r->release();
}

TEST(OcrRecords, ScriptOfTheTextPicksTheFamilyOfChineseWords) {
    std::vector<RecognizedLine> lines{line({word("\xE4\xB8\xAD\xE6\x96\x87", {0, 100, 120, 150})})};  // 中文
    TextRecordList records;
    appendWordRecords(lines, kPointsPerPixel, 612, 792, records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->text, u"\u4E2D\u6587");
    // Neither serif nor monospace is set, which gave Arial for "Harbour" above, so the family must
    // come from the characters.
    EXPECT_NE(records[0]->fontName, u"Arial");
    for (CKS_TextFontInfo* r : records) r->release();
}

}  // namespace
}  // namespace tessaly::ocr
