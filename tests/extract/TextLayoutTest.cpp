// The page layout on hand-made records: lines, their order, splits, extents, word spaces, gap
// fillers, and sections of columns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/TextLayout.h"
#include "tests/extract/TextRecordsSupport.h"

namespace tessaly {
namespace {

using testing::lineText;
using testing::OwnedRecords;
using testing::utf8;

std::vector<std::string> lineTexts(const PageTextLayout& layout) {
    std::vector<std::string> texts;
    for (const auto& line : layout.lines) texts.push_back(lineText(*line));
    return texts;
}

TEST(TextLayoutLines, GroupsByBaselineInDrawingOrderAndOrdersLinesTopToBottom) {
    OwnedRecords records;
    records.add("second ", 72, 120, 40);  // drawn first, lower on the page
    records.add("line", 112, 120, 20);
    records.add("first", 72, 100, 25);
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(lineTexts(layout), (std::vector<std::string>{"first", "second line"}));
    const CKS_TextFontInfo* lower = layout.lines[1]->front();
    EXPECT_DOUBLE_EQ(lower->lineWidth, 112 + 20 - 72);  // last.x - first.x + last.width
    EXPECT_DOUBLE_EQ(layout.lines[0]->front()->lineWidth, 25);
}

TEST(TextLayoutLines, OrdersRecordsOfALineByXExchangingTheirContents) {
    OwnedRecords records;
    CKS_TextFontInfo* drawnFirst = records.add("world", 110, 100, 30);
    records.add("Hello ", 72, 100, 30);
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(lineText(*layout.lines[0]), "Hello world");
    // The record drawn first now holds the leftmost content: contents move, records stay.
    EXPECT_EQ(layout.lines[0]->front(), drawnFirst);
    EXPECT_EQ(utf8(drawnFirst->text), "Hello ");
    EXPECT_DOUBLE_EQ(drawnFirst->x, 72);
}

TEST(TextLayoutLines, TurnedTextAndLinesOfSpacesBelongToNoLine) {
    OwnedRecords records;
    records.add("left", 72, 100, 20);
    CKS_TextFontInfo* rotated = records.add("margin", 95, 100, 20);
    rotated->rotation = 90;
    records.add("right", 96, 100, 20);
    CKS_TextFontInfo* mirrored = records.add("mirror", 72, 300, 30);
    mirrored->mirrored = 1;
    records.add("   ", 72, 400, 10);
    const PageTextLayout layout = layoutPage(records.list);

    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"left right"}));
}

TEST(TextLayoutLines, APageWithoutTextHasNoLinesAndNoSections) {
    OwnedRecords records;
    const PageTextLayout empty = layoutPage(records.list);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_TRUE(empty.sections.empty());
}

struct DuplicateCase {
    const char* name;
    const char* copyText;
    double shiftX;  // where the copy starts, from the original's start (the original is 20 wide)
    double shiftY;  // baseline and metrics of the copy, from the original's (font size 10)
    bool duplicate;
};

class DuplicateTextTest : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateTextTest, TextDrawnAgainAlmostOnTopOfItselfIsKeptOnce) {
    const DuplicateCase& c = GetParam();
    OwnedRecords records;
    records.add("Bold", 72, 100, 20);
    records.add(c.copyText, 72 + c.shiftX, 100 + c.shiftY, 20);
    const PageTextLayout layout = layoutPage(records.list);

    std::size_t kept = 0;
    for (const auto& line : layout.lines) kept += line->size();
    EXPECT_EQ(kept, c.duplicate ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateTextTest,
                         ::testing::Values(
                             // Fake bold: a second copy less than half a width to the right, same metrics.
                             DuplicateCase{"FakeBold", "Bold", 0.3, 0, true},
                             DuplicateCase{"JustUnderHalfAWidth", "Bold", 9.9, 0, true},
                             DuplicateCase{"HalfAWidth", "Bold", 10, 0, false},
                             // Other text starting inside the first one's width is not a copy: a record's width can
                             // take in wide word spacing that the next string's position takes back.
                             DuplicateCase{"OverprintedOtherText", "Bolt", 0.3, 0, false},
                             DuplicateCase{"OtherTextMetricsApart", "Bolt", 0.3, 0.011, false},
                             // The same text repeated close by in any direction: shadows, bold drawn to the left,
                             // a copy in the same place.
                             DuplicateCase{"ShadowUpLeft", "Bold", -1.1, -1.1, true},
                             DuplicateCase{"BoldToTheLeft", "Bold", -0.75, 0, true},
                             DuplicateCase{"SamePlace", "Bold", 0, 0, true},
                             // Further than a fifth of the font size up or down it is other text.
                             DuplicateCase{"NextRowSameText", "Bold", 0, 12, false},
                             DuplicateCase{"OtherTextSamePlaceNoBaselineMatch", "Bolt", 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutLines, OfTextDrawnTwiceTheCopyDrawnLastStays) {
    // A grey shadow drawn first, a little down and to the right, then the black text over it.
    OwnedRecords records;
    CKS_TextFontInfo* shadow = records.add("Session Objectives", 101.5, 101.5, 120);
    shadow->colorRed = shadow->colorGreen = shadow->colorBlue = 160;
    CKS_TextFontInfo* text = records.add("Session Objectives", 100, 100, 120);
    text->colorRed = 20;
    const PageTextLayout layout = layoutPage(records.list);
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0]->size(), 1u);
    EXPECT_EQ(layout.lines[0]->front()->colorRed, 20);
    EXPECT_DOUBLE_EQ(layout.lines[0]->front()->x, 100);
}

TEST(TextLayoutLines, ScriptsAndLogoLettersStayInTheirLine) {
    OwnedRecords records;
    records.add("E = mc", 72, 100, 30);
    records.add("2", 102, 96.5, 3.5, 7);  // superscript, raised 0.35 em, smaller
    records.add(" and x", 105.5, 100, 25);
    records.add("0", 130.5, 102, 3.5, 7);  // subscript
    records.add(" in BibT", 134, 100, 36);
    records.add("E", 168.5, 102.2, 6);  // the logo's lowered E, tucked under the T
    records.add("X", 173.5, 100, 7);
    records.add("next line", 72, 112, 40);  // the paragraph's next line, 1.2 em lower
    const PageTextLayout layout = layoutPage(records.list);

    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"E = mc2 and x0 in BibTEX", "next line"}));
}

struct GapCase {
    const char* name;
    double secondX;          // the first record is "one", x 0, 10 wide
    std::size_t lines;       // lines after the layout
    double secondLineWidth;  // lineWidth of the second line's first record, when there is one
};

class WideGapTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(WideGapTest, WideGapsStartOrSplitLines) {
    const GapCase& c = GetParam();
    OwnedRecords records;
    records.add("one", 0, 100, 10);
    records.add("two", c.secondX, 100, 10);
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(layout.lines.size(), c.lines);
    if (c.lines == 2) {
        EXPECT_DOUBLE_EQ(layout.lines[1]->front()->lineWidth, c.secondLineWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WideGapTest,
                         ::testing::Values(
                             // More than ten widths of gap: a line of its own from the start, with its own width.
                             GapCase{"GapOverTenWidths", 10 + 101, 2, 10},
                             // More than five widths start to start: split off later, with no width of its own.
                             GapCase{"StartsOverFiveWidthsApart", 51, 2, 0},
                             GapCase{"StartsUnderFiveWidthsApart", 49, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutLines, ALoneBulletStaysOnTheLineOfItsItemAcrossAWideGapAndARaisedBaseline) {
    // A 7.2-point bullet set 3 points above the baseline of its 16-point item, 11 points before
    // it: more than five of its widths, yet the item's line. A bullet further than four ems of the
    // text away starts no item's line, and one after other text splits off as any record does.
    OwnedRecords records;
    records.add("\xE2\x97\x8F", 46.8, 118.6, 5.7, 7.2);
    records.add("Python features", 63.8, 121.6, 112, 16);
    records.add("\xE2\x97\x8F", 46.8, 200, 5.7, 7.2);
    records.add("far away", 120, 200, 50, 10);
    records.add("f", 46.8, 300, 5, 10);
    records.add("\xE2\x97\x8F", 80, 300, 5.7, 10);
    records.add("g", 120, 300, 5, 10);
    const PageTextLayout layout = layoutPage(records.list);
    // (Gap fillers hold the spaces; a bullet split off after other text starts no item.)
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"\xE2\x97\x8F      Python features", "far away",
                                                           "\xE2\x97\x8F", "f", "\xE2\x97\x8F                  g"}));
}

TEST(TextLayoutLines, ExtentsCoverEveryRecordOfTheLine) {
    OwnedRecords records;
    records.add("small", 72, 100, 20, 10);
    records.add("BIG", 92, 100, 30, 20);
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(layout.lines.size(), 1u);
    const CKS_TextFontInfo* first = layout.lines[0]->front();
    const CKS_TextFontInfo* big = (*layout.lines[0])[1];
    EXPECT_DOUBLE_EQ(first->lineTop, big->top);
    EXPECT_DOUBLE_EQ(first->lineEmTop, big->emTop);
    EXPECT_DOUBLE_EQ(first->lineBottom, big->bottom);
    EXPECT_DOUBLE_EQ(first->lineEmBottom, big->emBottom);
}

struct WordGapCase {
    const char* name;
    const char* left;
    const char* right;
    double gap;  // points between the end of `left` (x 0, 20 wide) and the start of `right`
    double fontSize;
    const char* joined;  // the line's text
    bool fixedPitch = false;  // both records in a fixed-pitch font
};

class WordSpaceTest : public ::testing::TestWithParam<WordGapCase> {};

TEST_P(WordSpaceTest, GapsWiderThanAWordSpaceSeparateWords) {
    const WordGapCase& c = GetParam();
    OwnedRecords records;
    records.add(c.left, 0, 100, 20, c.fontSize);
    records.add(c.right, 20 + c.gap, 100, 20, c.fontSize);
    for (CKS_TextFontInfo* record : records.list) record->fixedPitch = c.fixedPitch ? 1 : 0;
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(lineText(*layout.lines[0]), c.joined);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordSpaceTest,
                         ::testing::Values(
                             // A TeX word space (a third of an em) drawn as a move of the text position.
                             WordGapCase{"WordSpace", "Hello", "world", 3.33, 10, "Hello world"},
                             WordGapCase{"JustOverThreshold", "Hello", "world", 1.6, 10, "Hello world"},
                             // Kerning: small or negative gaps never separate.
                             WordGapCase{"PositiveKern", "Hel", "lo", 0.5, 10, "Hello"},
                             WordGapCase{"JustUnderThreshold", "Hel", "lo", 1.4, 10, "Hello"},
                             WordGapCase{"NegativeKern", "A", "V", -0.8, 10, "AV"},
                             // The threshold follows the font size.
                             WordGapCase{"KernInLargeType", "Hel", "lo", 4, 40, "Hello"},
                             WordGapCase{"SpaceInLargeType", "Hello", "world", 8, 40, "Hello world"},
                             // White space already there is not doubled.
                             WordGapCase{"LeftEndsWithSpace", "Hello ", "world", 3, 10, "Hello world"},
                             WordGapCase{"RightBeginsWithSpace", "Hello", " world", 3, 10, "Hello world"},
                             // The widest gap a space still closes, and the narrowest one a filler takes.
                             WordGapCase{"WidestWordGap", "Hello", "world", 9.2, 10, "Hello world"},
                             WordGapCase{"FillerGap", "Hello", "world", 20, 10, "Hello          world"},
                             // A listing set glyph by glyph in a fixed-pitch font (a pitch of 6.7 pt
                             // here): the jitter between its columns is no space, a whole column is.
                             WordGapCase{"FixedPitchJitter", "url", ":", 2, 10, "url:", true},
                             WordGapCase{"FixedPitchSpace", "url", ":", 6, 10, "url :", true},
                             WordGapCase{"SameGapInAProportionalFont", "url", ":", 2, 10, "url :"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FillerCase {
    const char* name;
    double gap;
    int spaces;  // 0: no filler
};

class GapFillerTest : public ::testing::TestWithParam<FillerCase> {};

TEST_P(GapFillerTest, WideGapsGetCalibriSpacesOwnedByTheRecordList) {
    const FillerCase& c = GetParam();
    OwnedRecords records;
    records.add("Name", 0, 100, 20);
    records.add("Value", 20 + c.gap, 100, 30);
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = *layout.lines[0];
    if (c.spaces == 0) {
        EXPECT_EQ(line.size(), 2u);
        EXPECT_EQ(records.list.size(), 2u);
        return;
    }
    ASSERT_EQ(line.size(), 3u);
    const CKS_TextFontInfo* filler = line[1];
    EXPECT_EQ(records.list.back(), filler);
    EXPECT_EQ(filler->text, std::u16string(static_cast<std::size_t>(c.spaces), u' '));
    EXPECT_EQ(filler->fontName, u"Calibri");
    EXPECT_DOUBLE_EQ(filler->fontSize, 8.0);
    EXPECT_DOUBLE_EQ(filler->x, 20);
    EXPECT_DOUBLE_EQ(filler->width, c.spaces * 1.84);
    EXPECT_DOUBLE_EQ(filler->baseline, 100);  // the rest is the earlier record's
    // Fillers come after the measuring: the line keeps the width of its own records.
    EXPECT_DOUBLE_EQ(line.front()->lineWidth, 20 + c.gap + 30);
}

INSTANTIATE_TEST_SUITE_P(Cases, GapFillerTest,
                         ::testing::Values(FillerCase{"NineTwoIsNotFilled", 9.2, 0},
                                           FillerCase{"JustWiderIsFilled", 9.21, 5},
                                           FillerCase{"TwentyPoints", 20, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two columns of three lines each at the same heights, then a full-width heading and a
// paragraph under it.
class TwoColumnPage : public ::testing::Test {
protected:
    static constexpr double kLeftX = 50, kRightX = 320, kColumnWidth = 200, kFullWidth = 470;

    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            left.push_back(records.add("left " + std::to_string(i), kLeftX, 100 + 14 * i, kColumnWidth));
        for (int i = 0; i < 3; ++i)
            right.push_back(records.add("right " + std::to_string(i), kRightX, 100 + 14 * i, kColumnWidth));
        heading = records.add("Heading across both", kLeftX, 160, kFullWidth, 14);
        records.add("A paragraph under the heading", kLeftX, 180, kFullWidth);
    }

    OwnedRecords records;
    std::vector<CKS_TextFontInfo*> left, right;
    CKS_TextFontInfo* heading = nullptr;
};

TEST_F(TwoColumnPage, MakesASectionOfTwoColumnsAndAFullWidthSectionUnderIt) {
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(layout.lines.size(), 8u);
    ASSERT_EQ(layout.sections.size(), 2u);

    const TextSection& columns = layout.sections[0];
    ASSERT_EQ(columns.size(), 2u);
    std::vector<std::string> leftTexts, rightTexts;
    for (const TextLine* line : columns[0]) leftTexts.push_back(lineText(*line));
    for (const TextLine* line : columns[1]) rightTexts.push_back(lineText(*line));
    EXPECT_EQ(leftTexts, (std::vector<std::string>{"left 0", "left 1", "left 2"}));
    EXPECT_EQ(rightTexts, (std::vector<std::string>{"right 0", "right 1", "right 2"}));

    // One section start on the top-left line, with both column rectangles sorted by x.
    const CKS_TextFontInfo* head = left[0];
    EXPECT_EQ(head->sectionStart, 1);
    EXPECT_EQ(head->columnCount, 2);
    EXPECT_FLOAT_EQ(head->columnRects[0].x, kLeftX);
    EXPECT_FLOAT_EQ(head->columnRects[1].x, kRightX);
    for (const CKS_TextFontInfo* record : {left[1], left[2], right[0], right[1], right[2]})
        EXPECT_EQ(record->sectionStart, 0) << utf8(record->text);

    // The heading overlaps both columns and starts the next section, one column wide.
    EXPECT_EQ(heading->sectionStart, 1);
    const TextSection& below = layout.sections[1];
    ASSERT_EQ(below.size(), 1u);
    ASSERT_EQ(below[0].size(), 2u);
    EXPECT_EQ(lineText(*below[0][0]), "Heading across both");
    EXPECT_EQ(lineText(*below[0][1]), "A paragraph under the heading");
}

TEST(TextLayoutSections, ASectionWithAnEmptyFirstColumnKeepsItsLines) {
    // Hand-made section fields: the head sits in the second of its two columns.
    OwnedRecords records;
    CKS_TextFontInfo* head = records.add("head in the right column", 300, 100, 100);
    records.add("under it", 300, 114, 100);
    CKS_TextFontInfo* next = records.add("next section", 72, 200, 300);
    head->sectionStart = 1;
    head->columnCount = 2;
    head->columnRects[0] = {50, 90, 100, 30};
    head->columnRects[1] = {300, 90, 100, 30};
    next->sectionStart = 1;
    std::vector<std::unique_ptr<TextLine>> lines = groupLines(records.list);
    measureLines(lines);
    const std::vector<TextSection> sections = assembleSections(lines);

    std::vector<std::string> placed;
    for (const TextSection& section : sections)
        for (const TextColumn& column : section)
            for (const TextLine* line : column) placed.push_back(lineText(*line));
    EXPECT_EQ(placed, (std::vector<std::string>{"head in the right column", "under it", "next section"}));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].size(), 1u);
}

TEST(TextLayoutSections, SingleColumnTextIsOneSectionWithoutSectionStarts) {
    OwnedRecords records;
    for (int i = 0; i < 5; ++i) records.add("line " + std::to_string(i), 72, 100 + 14 * i, 300);
    const PageTextLayout layout = layoutPage(records.list);

    ASSERT_EQ(layout.sections.size(), 1u);
    ASSERT_EQ(layout.sections[0].size(), 1u);
    EXPECT_EQ(layout.sections[0][0].size(), 5u);
    for (const CKS_TextFontInfo* record : records.list) EXPECT_EQ(record->sectionStart, 0);
}

}  // namespace
}  // namespace tessaly
