#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "pptx/KSPPTXTable.h"
#include "pptx/TableLayout.h"
#include "tests/pptx/TableFixtures.h"

namespace tessaly::pptx {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TableLayout, CellMarginsPutTheTextWhereThePageHasIt) {
    // A cell from x 100 to 200 whose top is at 50.
    const struct {
        const char* name;
        CellAlignment alignment;
        CellTextExtent text;  // left, right, top, width
        CellMargins expected;
    } cases[] = {
        {"left-aligned: inset by its distance from the left side",
         CellAlignment::kLeft,
         {106, 150, 53, 50},
         {6, 0, 3, 0}},
        {"right-aligned: inset by its distance from the right side",
         CellAlignment::kRight,
         {160, 195, 53, 40},
         {0, 5, 3, 0}},
        {"centred: no side insets", CellAlignment::kCentre, {130, 170, 53, 40}, {0, 0, 3, 0}},
        {"text above the cell's top: no negative top margin", CellAlignment::kLeft, {100, 150, 48, 50}, {0, 0, 0, 0}},
        {"text left of the cell's side: no negative margin", CellAlignment::kLeft, {95, 150, 53, 55}, {0, 0, 3, 0}},
        // 100 wide, 90 needed and 2 of slack: the left inset may take 8 points of its 20.
        {"left inset cut so the text keeps its width", CellAlignment::kLeft, {120, 210, 53, 90}, {8, 0, 3, 0}},
        {"right inset cut so the text keeps its width", CellAlignment::kRight, {100, 180, 53, 95}, {0, 3, 3, 0}},
        {"text wider than the cell: no side insets", CellAlignment::kRight, {100, 150, 53, 120}, {0, 0, 3, 0}},
        {"extent not a number", CellAlignment::kLeft, {kNaN, kNaN, kNaN, kNaN}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const CellMargins margins = cellMargins(c.alignment, 100, 200, 50, c.text);
        EXPECT_DOUBLE_EQ(margins.left, c.expected.left) << c.name;
        EXPECT_DOUBLE_EQ(margins.right, c.expected.right) << c.name;
        EXPECT_DOUBLE_EQ(margins.top, c.expected.top) << c.name;
        EXPECT_DOUBLE_EQ(margins.bottom, c.expected.bottom) << c.name;
    }
}

TEST(TableLayout, OnlyAGridOfIncreasingFiniteEdgesIsWritten) {
    const struct {
        const char* name;
        std::vector<double> columns, rows;
        bool usable;
    } cases[] = {
        {"one cell", {0, 10}, {0, 10}, true},
        {"no rows", {0, 10}, {0}, false},
        {"no columns", {}, {0, 10}, false},
        {"columns out of order", {0, 20, 10}, {0, 10}, false},
        {"two rows on one edge", {0, 10}, {0, 10, 10}, false},
        {"an edge not a number", {0, kNaN}, {0, 10}, false},
        {"an edge at infinity", {0, 10}, {0, std::numeric_limits<double>::infinity()}, false},
    };
    for (const auto& c : cases) {
        const PageTable table = testing::tableWithGrid(c.columns, c.rows);
        EXPECT_EQ(table.hasUsableGrid(), c.usable) << c.name;
        EXPECT_EQ(tableShapeOf(table, 0, nullptr) != nullptr, c.usable) << c.name;
    }
}

TEST(TableLayout, CellsThatBreakTheGridStillGiveOneEntryPerPosition) {
    PageTable table = testing::tableWithGrid({0, 10, 20, 30}, {0, 10, 20});
    testing::addCell(table, 0, 1, 5, 5);  // reaches past the grid: cut to 2 rows and 2 columns
    testing::addCell(table, 1, 2);        // over a covered position, its own too: left out
    testing::addCell(table, 0, 0, 2, 2);  // over covered positions: keeps its top-left position
    testing::addCell(table, 7, 0);        // outside the grid: left out
    // (1, 0) is covered by no cell: an empty cell.
    const std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->cells.size(), 6u);
    const struct {
        int row, column, rowSpan, columnSpan;
        bool fromLeft, fromAbove;
    } expected[] = {
        {0, 0, 1, 1, false, false}, {0, 1, 2, 2, false, false}, {0, 2, 1, 1, true, false},
        {1, 0, 1, 1, false, false}, {1, 1, 1, 1, false, true},  {1, 2, 1, 1, true, true},
    };
    for (const auto& e : expected) {
        const KSPPTXTableCell& cell = shape->cellAt(e.row, e.column);
        EXPECT_EQ(cell.rowSpan, e.rowSpan) << e.row << "," << e.column;
        EXPECT_EQ(cell.columnSpan, e.columnSpan) << e.row << "," << e.column;
        EXPECT_EQ(cell.coveredFromLeft, e.fromLeft) << e.row << "," << e.column;
        EXPECT_EQ(cell.coveredFromAbove, e.fromAbove) << e.row << "," << e.column;
    }
}

TEST(TableLayout, AnEmptyCellAsksNoMoreHeightThanItsRowHas) {
    // The table's smallest text is 9 points; the second row is only 6 points high.
    testing::TableRecords records;
    PageTable table = testing::tableWithGrid({0, 50, 100}, {0, 20, 26});
    testing::addCell(table, 0, 0).lines.push_back(records.line("Big", 2, 2, 20, 14));
    testing::addCell(table, 0, 1).lines.push_back(records.line("small", 52, 2, 20, 9));
    testing::addCell(table, 1, 0);
    testing::addCell(table, 1, 1);
    const std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    ASSERT_TRUE(shape);
    EXPECT_FLOAT_EQ(shape->cellAt(0, 1).emptyFontSize, 9);
    EXPECT_FLOAT_EQ(shape->cellAt(1, 0).emptyFontSize, 5);  // 6 points / 1.2
    EXPECT_TRUE(shape->cellAt(1, 0).paragraphs.empty());
}

TEST(TableLayout, ACellsTextNeverAsksMoreHeightThanItsRowHas) {
    // A line 10 points high whose em top lies 3 points below its row's top: in a row 20 points
    // high it keeps that top margin; in one 12 points high the margin gives up what would make the
    // row grow (a viewer grows the row and moves every row below it); in one 9 points high the
    // line's own spacing gives up the rest.
    const struct {
        double rowHeight;
        double marginTop;
        bool fillsRow;
    } cases[] = {{20, 3, false}, {12, 2, true}, {9, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowHeight);
        testing::TableRecords records;
        PageTable table = testing::tableWithGrid({0, 100}, {0, c.rowHeight});
        testing::addCell(table, 0, 0).lines.push_back(records.line("Figure", 2, 3, 30));
        const std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
        ASSERT_TRUE(shape);
        const KSPPTXTableCell& cell = shape->cellAt(0, 0);
        ASSERT_EQ(cell.paragraphs.size(), 1u);
        const double lineHeight = (cell.paragraphs[0].lineSpacing + cell.paragraphs[0].spaceBefore) / 100.0;
        EXPECT_NEAR(cell.marginTop, c.marginTop, 1e-9);
        EXPECT_LE(cell.marginTop + lineHeight, c.rowHeight + 1e-9);
        if (c.fillsRow) {
            EXPECT_NEAR(cell.marginTop + lineHeight, c.rowHeight, 0.01);
        }
    }
}

TEST(TableLayout, AListItemInALeftAlignedCellGetsItsBulletAtItsPlace) {
    // A cell of two lines: "• Sun" with the name 8 points after the bullet, and "Moon" under the
    // name. The bullet becomes the first paragraph's; both texts start at the name's x.
    testing::TableRecords records;
    PageTable table = testing::tableWithGrid({0, 100}, {0, 30});
    TableCell& cell = testing::addCell(table, 0, 0);
    cell.lines.push_back(records.line("\xE2\x80\xA2 Sun", 4, 2, 24));
    cell.lines.back()->front()->characterStarts = {4, 8, 12, 16, 21, 28};
    cell.lines.push_back(records.line("Moon", 12, 14, 24));
    const std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    ASSERT_TRUE(shape);
    const KSPPTXTableCell& written = shape->cellAt(0, 0);
    ASSERT_EQ(written.paragraphs.size(), 2u);
    ASSERT_TRUE(written.paragraphs[0].bullet);
    EXPECT_EQ(std::string(written.paragraphs[0].runs[0].text.c_str()), "Sun");
    EXPECT_FLOAT_EQ(written.paragraphs[0].leftMargin, 8);
    EXPECT_FLOAT_EQ(written.paragraphs[0].indent, -8);
    EXPECT_FALSE(written.paragraphs[1].bullet);
    EXPECT_FLOAT_EQ(written.paragraphs[1].leftMargin, 8);
    EXPECT_FLOAT_EQ(written.marginLeft, 4);
}

TEST(TableLayout, ARuleTwoCellsShareIsWrittenOnceOnTheCellAboveOrToTheLeft) {
    // A 2 x 2 grid ruled everywhere, the rule under the first row 1 point on the cell above and
    // 2 points on the cell below; and a lone rule above the second row's right cell, which
    // LibreOffice would also draw under that cell.
    for (const bool everywhere : {true, false}) {
        SCOPED_TRACE(everywhere ? "ruled everywhere" : "one rule above a cell");
        PageTable table = testing::tableWithGrid({0, 50, 100}, {0, 20, 40});
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) {
                TableCell& cell = testing::addCell(table, row, column);
                if (everywhere) cell.left = cell.right = cell.top = cell.bottom = testing::rule(1);
            }
        table.cells[3].top = testing::rule(2);
        const std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
        ASSERT_TRUE(shape);
        const KSPPTXTableCell &topLeft = shape->cellAt(0, 0), &topRight = shape->cellAt(0, 1);
        const KSPPTXTableCell &bottomLeft = shape->cellAt(1, 0), &bottomRight = shape->cellAt(1, 1);
        if (everywhere) {
            // The outer sides stay where they are; each inner rule is on the cell above or to the left.
            EXPECT_EQ(topLeft.left.width, 1);
            EXPECT_EQ(topLeft.top.width, 1);
            EXPECT_EQ(topLeft.right.width, 1);
            EXPECT_EQ(topLeft.bottom.width, 1);
            EXPECT_EQ(topRight.left.width, 0);
            EXPECT_EQ(topRight.bottom.width, 2);  // the wider of the two
            EXPECT_EQ(bottomLeft.top.width, 0);
            EXPECT_EQ(bottomLeft.left.width, 1);
            EXPECT_EQ(bottomRight.top.width, 0);
            EXPECT_EQ(bottomRight.left.width, 0);
            EXPECT_EQ(bottomRight.right.width, 1);
            EXPECT_EQ(bottomRight.bottom.width, 1);
        } else {
            // The cell above is a single cell: its bottom is that edge.
            EXPECT_EQ(topRight.bottom.width, 2);
            EXPECT_EQ(bottomRight.top.width, 0);
        }
    }
}

TEST(TableLayout, ARuleUnderPartOfAMergedCellStaysOnTheCellBelowIt) {
    // A header over two columns, a rule above the second row's right cell only.
    PageTable table = testing::tableWithGrid({0, 50, 100}, {0, 20, 40});
    testing::addCell(table, 0, 0, 1, 2);
    testing::addCell(table, 1, 0);
    testing::addCell(table, 1, 1).top = testing::rule(1);
    const std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->cellAt(0, 0).bottom.width, 0);
    EXPECT_EQ(shape->cellAt(1, 1).top.width, 1);
}

}  // namespace
}  // namespace tessaly::pptx
