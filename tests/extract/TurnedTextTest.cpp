// Turned text gathered into blocks laid out in the text's own frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "extract/TurnedText.h"
#include "tests/extract/TextRecordsSupport.h"

namespace tessaly {
namespace {

using testing::OwnedRecords;
using testing::utf8;

// A record drawn turned: it starts at (x, y) on the page and runs `advance` points in direction
// `rotation` (degrees clockwise).
CKS_TextFontInfo* turned(OwnedRecords& records, const std::string& text, double x, double y, double advance,
                         double rotation, double size = 10) {
    CKS_TextFontInfo* record = records.add(text, x, y, 0, size);
    record->rotation = rotation;
    record->startX = x;
    record->startY = y;
    record->advance = advance;
    return record;
}

std::vector<std::string> linesOf(const TurnedTextBlock& block) {
    std::vector<std::string> texts;
    for (const TextLine* line : block.column) texts.push_back(testing::lineText(*line));
    return texts;
}

TEST(TurnedText, LinesRunningUpTheMarginFormOneBlockInTheirFrame) {
    OwnedRecords records;
    records.add("Upright text stays out", 100, 100, 90);
    // Two lines read bottom to top (rotation 270), the second one 12 points to the right of the
    // first: in the text's frame it lies below it.
    turned(records, "Figure ", 40, 500, 35, 270);
    turned(records, "axis", 40, 465, 20, 270);
    turned(records, "second line", 52, 500, 55, 270);
    const std::vector<TurnedTextBlock> blocks = layoutTurnedText(records.list);

    ASSERT_EQ(blocks.size(), 1u);
    const TurnedTextBlock& block = blocks[0];
    EXPECT_DOUBLE_EQ(block.rotation, 270);
    EXPECT_EQ(linesOf(block), (std::vector<std::string>{"Figure axis", "second line"}));
    // Frame axes: along the text is up the page, across it is to the right.
    EXPECT_NEAR(block.xAxisX, 0, 1e-9);
    EXPECT_NEAR(block.xAxisY, -1, 1e-9);
    EXPECT_NEAR(block.yAxisX, 1, 1e-9);
    EXPECT_NEAR(block.yAxisY, 0, 1e-9);
    // In the frame the lines are upright: 12 points apart, starting where the page has them.
    const CKS_TextFontInfo& first = *block.column[0]->front();
    const CKS_TextFontInfo& second = *block.column[1]->front();
    EXPECT_NEAR(second.baseline - first.baseline, 12, 1e-9);
    EXPECT_NEAR(first.x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(first.rotation, 0);
    EXPECT_NEAR(first.lineWidth, 55, 1e-9);  // "Figure " and "axis" end to end
}

TEST(TurnedText, DirectionsGapsAndCopiesSeparateOrMergeBlocks) {
    OwnedRecords records;
    turned(records, "left label", 30, 400, 50, 270);
    turned(records, "far label", 30, 200, 45, 270);  // same baseline, 150 points further on: its own line
    turned(records, "down", 560, 100, 25, 90);       // another direction: its own block
    CKS_TextFontInfo* mirrored = turned(records, "mirror", 300, 300, 30, 0);
    mirrored->mirrored = 1;
    turned(records, "shadow", 301, 601, 30, 45)->colorRed = 160;  // a grey copy drawn first ...
    turned(records, "shadow", 300, 600, 30, 45)->colorRed = 20;   // ... under the text drawn last
    const std::vector<TurnedTextBlock> blocks = layoutTurnedText(records.list);

    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(linesOf(blocks[0]), (std::vector<std::string>{"left label"}));
    EXPECT_EQ(linesOf(blocks[1]), (std::vector<std::string>{"far label"}));
    EXPECT_DOUBLE_EQ(blocks[2].rotation, 90);
    EXPECT_TRUE(blocks[3].mirrored);
    EXPECT_EQ(linesOf(blocks[4]), (std::vector<std::string>{"shadow"}));
    ASSERT_EQ(blocks[4].column[0]->size(), 1u);
    EXPECT_EQ(blocks[4].column[0]->front()->colorRed, 20);  // the copy drawn last
}

}  // namespace
}  // namespace tessaly
