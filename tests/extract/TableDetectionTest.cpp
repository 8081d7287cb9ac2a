// Table detection on hand-made records: ruled grids, tables ruled with horizontal lines only,
// tables of aligned text, merged cells, borders and fills, and the pages that are not tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "extract/TableDetection.h"
#include "tests/extract/TextRecordsSupport.h"

namespace tessaly {
namespace {

using testing::lineText;
using testing::OwnedRecords;

// Owns the graphic records it makes, in drawing order.
class OwnedGraphics {
public:
    ~OwnedGraphics() {
        for (CKS_ImageInfo* record : list) record->release();
    }

    // A stroked straight line, `width` points wide, black.
    void line(float x0, float y0, float x1, float y1, double width = 0.5) {
        CKS_ImageInfo* record = freeform({{x0, y0}, {x1, y1}});
        record->stroked = 1;
        record->lineWidth = width;
    }
    // A filled rectangle (a rule when thinner than 1.5 points) in `rgb`.
    void filledBox(float left, float top, float right, float bottom, std::array<std::uint8_t, 3> rgb = {0, 0, 0}) {
        CKS_ImageInfo* record = freeform({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
        record->elements.back().closed = 1;
        record->filled = 1;
        record->fillRGB = rgb;
        record->fillOpacity = 1;
    }
    // A horizontal rule as a filled rectangle 0.4 points thick centred on y.
    void hrule(float left, float right, float y) { filledBox(left, y - 0.2f, right, y + 0.2f); }
    void picture(double x, double y, double width, double height) {
        auto* record = new CKS_ImageInfo();
        record->kind = CKS_ImageInfo::kPicture;
        record->x = x;
        record->y = y;
        record->width = width;
        record->height = height;
        list.push_back(record);
    }

    std::vector<CKS_ImageInfo*> list;

private:
    CKS_ImageInfo* freeform(std::vector<PathPoint> points) {
        auto* record = new CKS_ImageInfo();
        record->kind = CKS_ImageInfo::kFreeform;
        float left = points[0].x, top = points[0].y, right = left, bottom = top;
        for (std::size_t i = 0; i < points.size(); ++i) {
            PathElement element;
            element.elementKind = i == 0 ? PathElement::kMoveTo : PathElement::kLineTo;
            element.pointCount = 1;
            element.points[0] = points[i];
            record->elements.push_back(element);
            left = std::min(left, points[i].x);
            right = std::max(right, points[i].x);
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        record->boxX = left;
        record->boxY = top;
        record->boxWidth = right - left;
        record->boxHeight = bottom - top;
        record->pageWidth = 612;
        record->pageHeight = 792;
        list.push_back(record);
        return record;
    }
};

// A cell's text: its lines joined by '/'.
std::string cellText(const TableCell& cell) {
    std::string text;
    for (const auto& line : cell.lines) text += (text.empty() ? "" : "/") + lineText(*line);
    return text;
}

const TableCell* cellAt(const PageTable& table, int row, int column) {
    for (const TableCell& cell : table.cells)
        if (cell.row == row && cell.column == column) return &cell;
    return nullptr;
}

// Every row's cell texts, '|' between cells, as table-check reads a row.
std::vector<std::string> rowTexts(const PageTable& table) {
    std::vector<std::string> rows(static_cast<std::size_t>(table.rowCount()));
    for (const TableCell& cell : table.cells) {
        std::string& row = rows[static_cast<std::size_t>(cell.row)];
        row += (cell.column == 0 ? "" : "|") + cellText(cell);
    }
    return rows;
}

// A 3 x 3 grid, 100 x 20 points a cell, from (50, 100), drawn with stroked lines; a caption above.
struct RuledGrid {
    RuledGrid() {
        records.add("Table 1: a grid", 50, 90, 70);
        for (int k = 0; k <= 3; ++k) graphics.line(50, 100 + 20 * k, 350, 100 + 20 * k);
        for (int k = 0; k <= 3; ++k) graphics.line(50 + 100 * k, 100, 50 + 100 * k, 160);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                records.add(std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1), 55 + 100 * c,
                            114 + 20 * r, 12);
    }
    OwnedRecords records;
    OwnedGraphics graphics;
};

TEST(TableDetectionRuled, AGridBecomesOneTableWithItsCellsBordersAndRules) {
    RuledGrid page;
    const PageTables found = detectTables(page.records.list, page.graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    EXPECT_EQ(table.columnEdges, (std::vector<double>{50, 150, 250, 350}));
    EXPECT_EQ(table.rowEdges, (std::vector<double>{100, 120, 140, 160}));
    EXPECT_EQ(rowTexts(table), (std::vector<std::string>{"a1|b1|c1", "a2|b2|c2", "a3|b3|c3"}));
    for (const TableCell& cell : table.cells) {
        EXPECT_DOUBLE_EQ(cell.left.width, 0.5);
        EXPECT_DOUBLE_EQ(cell.bottom.width, 0.5);
        EXPECT_EQ(cell.alignment, CellAlignment::kLeft);
    }
    EXPECT_EQ(table.takenGraphics.size(), 8u);  // every line is a border now
    // The caption stays text for the page layout; the cells' text does not.
    const TextRecordList rest = recordsOutsideTables(page.records.list, found);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(testing::utf8(rest[0]->text), "Table 1: a grid");
    ASSERT_FALSE(found.notes.empty());
    EXPECT_NE(found.notes[0].find("3 rows x 3 columns"), std::string::npos) << found.notes[0];
}

TEST(TableDetectionRuled, AGridOfFilledRulesHasItsEdgesInTheRulesMiddles) {
    // Rules 1 point thick, the horizontal ones reaching over the vertical ones to their outer
    // sides, as many PDFs draw a grid: every edge lies in the middle of its rule, so the border
    // drawn centred on it covers the rule, and the outer edges do not move out by the overhang.
    RuledGrid page;
    OwnedGraphics rules;
    for (int k = 0; k <= 3; ++k) rules.filledBox(49.5f, 99.5f + 20 * k, 350.5f, 100.5f + 20 * k);
    for (int k = 0; k <= 3; ++k) rules.filledBox(49.5f + 100 * k, 100.5f, 50.5f + 100 * k, 159.5f);
    const PageTables found = detectTables(page.records.list, rules.list);

    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(found.tables[0].columnEdges, (std::vector<double>{50, 150, 250, 350}));
    EXPECT_EQ(found.tables[0].rowEdges, (std::vector<double>{100, 120, 140, 160}));
}

TEST(TableDetectionRuled, RulesReachingPastTheRowsTheTableKeepsStayShapes) {
    // A grid of three columns: a two-line header and a row of text, then two ruled rows left blank,
    // the vertical rules running through them all. The table keeps the rows with text; the rules
    // of the blank rows, and the vertical ones that run on into them, must stay on the slide.
    OwnedRecords records;
    OwnedGraphics graphics;
    const float rows[] = {100, 130, 150, 170, 190};
    for (float y : rows) graphics.line(50, y, 350, y);
    for (int k = 0; k <= 3; ++k) graphics.line(50 + 100.0f * k, 100, 50 + 100.0f * k, 190);
    for (int c = 0; c < 3; ++c) {
        const std::string column(1, static_cast<char>('a' + c));
        records.add(column + "1", 55 + 100 * c, 112, 12);
        records.add(column + "2", 55 + 100 * c, 125, 12);
        records.add(column + "3", 55 + 100 * c, 144, 12);
    }
    const PageTables found = detectTables(records.list, graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    EXPECT_DOUBLE_EQ(table.rowEdges.back(), 150);
    for (std::size_t index : table.takenGraphics) {
        const CKS_ImageInfo* rule = graphics.list[index];
        EXPECT_LE(rule->boxY + rule->boxHeight, 150 + 2) << "graphic " << index;
    }
    EXPECT_EQ(table.takenGraphics.size(), 3u);  // the rules at 100, 130 and 150
}

TEST(TableDetectionRuled, FiguresSetApartInsideARuledColumnAreColumnsOfTheirOwn) {
    // Rules around a label column and one group column; inside the group, no rules: a header over
    // it, three sub-headers and three rows of figures set apart under them.
    OwnedRecords records;
    OwnedGraphics graphics;
    for (int k = 0; k <= 5; ++k) graphics.line(50, 100 + 20.0f * k, 350, 100 + 20.0f * k);
    for (float x : {50.0f, 150.0f, 350.0f}) graphics.line(x, 100, x, 200);
    records.add("Results", 230, 114, 40);
    records.add("Group", 55, 134, 30);
    const char* columns[3][5] = {{"N", "12", "15", "9", ""}, {"Mean", "3.4", "2.9", "4.1", ""}, {"SD", "0.5", "0.7", "0.2", ""}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) records.add(columns[c][r], 160 + 70 * c, 134 + 20 * r, 20);
    for (int r = 1; r < 4; ++r) records.add("G" + std::to_string(r), 55, 134 + 20 * r, 12);
    const PageTables found = detectTables(records.list, graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    EXPECT_EQ(table.columnCount(), 4);
    EXPECT_EQ(rowTexts(table), (std::vector<std::string>{"|Results", "Group|N|Mean|SD", "G1|12|3.4|0.5",
                                                         "G2|15|2.9|0.7", "G3|9|4.1|0.2"}));
    const TableCell* header = cellAt(table, 0, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->columnSpan, 3);
    EXPECT_EQ(header->alignment, CellAlignment::kCentre);
}

TEST(TableDetectionRuled, ABoxWithAConnectorIsNotAGrid) {
    // A flowchart's box, its words on both sides of the line drawn down from its bottom.
    OwnedRecords records;
    OwnedGraphics graphics;
    graphics.line(50, 100, 350, 100);
    graphics.line(50, 140, 350, 140);
    graphics.line(50, 100, 50, 140);
    graphics.line(350, 100, 350, 140);
    graphics.line(200, 140, 200, 200);
    const struct {
        const char* word;
        double x, baseline, width;
    } words[] = {{"48,518", 60, 116, 50},   {"Colon", 113, 116, 37},  {"Cancer", 153, 116, 44},
                 {"patients", 203, 116, 47}, {"in VA and", 253, 116, 77}, {"Medicare", 150, 132, 45},
                 {"Files", 205, 132, 30}};
    for (const auto& w : words) records.add(w.word, w.x, w.baseline, w.width);
    const PageTables found = detectTables(records.list, graphics.list);
    EXPECT_TRUE(found.tables.empty());
}

TEST(TableDetectionRuled, AGraphicOrTurnedTextInTheGridKeepsItAsItIs) {
    {
        RuledGrid page;
        page.graphics.picture(200, 125, 30, 30);
        const PageTables found = detectTables(page.records.list, page.graphics.list);
        EXPECT_TRUE(found.tables.empty());
        ASSERT_FALSE(found.notes.empty());
        EXPECT_NE(found.notes[0].find("a picture or a drawing"), std::string::npos) << found.notes[0];
    }
    {
        RuledGrid page;
        page.records.add("turned", 300, 150, 20)->rotation = 90;
        EXPECT_TRUE(detectTables(page.records.list, page.graphics.list).tables.empty());
    }
    {
        // A curve through the grid (a chart drawn over its frame).
        RuledGrid page;
        page.graphics.line(60, 105, 340, 155);
        EXPECT_TRUE(detectTables(page.records.list, page.graphics.list).tables.empty());
    }
}

TEST(TableDetectionRuled, ALabelBesideRowsWithoutRulesBetweenThemSpansThem) {
    // Column 0 has no rules between its three rows; its label sits in the middle one.
    OwnedRecords records;
    OwnedGraphics graphics;
    graphics.line(50, 100, 350, 100);
    graphics.line(50, 160, 350, 160);
    graphics.line(150, 120, 350, 120);
    graphics.line(150, 140, 350, 140);
    for (int k = 0; k <= 3; ++k) graphics.line(50 + 100 * k, 100, 50 + 100 * k, 160);
    records.add("Group", 55, 134, 25);
    for (int r = 0; r < 3; ++r) {
        records.add("x" + std::to_string(r), 155, 114 + 20 * r, 10);
        records.add("y" + std::to_string(r), 255, 114 + 20 * r, 10);
    }
    const PageTables found = detectTables(records.list, graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    ASSERT_EQ(table.rowCount(), 3);
    const TableCell* label = cellAt(table, 0, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rowSpan, 3);
    EXPECT_TRUE(label->centredOnItsRows);
    EXPECT_EQ(cellText(*label), "Group");
    EXPECT_EQ(cellAt(table, 1, 0), nullptr);  // covered by the label
    EXPECT_EQ(cellText(*cellAt(table, 2, 2)), "y2");
}

TEST(TableDetectionRuled, ChineseAndLatinTextThatFillsItsCellsKeepsTheGridAsItIs) {
    // The middle cell of row 2 holds Chinese text with Latin words: three places where the scripts
    // meet, each of which LibreOffice widens by a quarter em (7.5 points at 10 points in all). In
    // its cell, 100 points wide, text 60 points wide has room for that; text 98 points wide would
    // wrap.
    const struct {
        double width;
        bool table;
    } cases[] = {{60, true}, {98, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        RuledGrid page;
        CKS_TextFontInfo* b2 = page.records.list[5];
        b2->text = u"\u88681 Chen S\uff0cBilling";
        b2->x = 151;
        b2->width = c.width;
        const PageTables found = detectTables(page.records.list, page.graphics.list);
        EXPECT_EQ(found.tables.size(), c.table ? 1u : 0u);
        if (!c.table) {
            ASSERT_EQ(found.notes.size(), 1u);
            EXPECT_NE(found.notes[0].find("East Asian and Latin text"), std::string::npos) << found.notes[0];
        }
    }
}

// A table ruled with horizontal lines only: a top rule, one under the header, one at the bottom.
// Numbers are set flush right in their columns.
// `above` points above the header row leave room for a header over it.
struct BooktabsTable {
    explicit BooktabsTable(float above = 0) {
        graphics.hrule(50, 300, 100);
        graphics.hrule(50, 300, 118 + above);
        graphics.hrule(50, 300, 172 + above);
        records.add("Star", 52, 112 + above, 20);
        records.add("Mass", 150, 112 + above, 24);
        records.add("Luminosity", 240, 112 + above, 50);
        const char* rows[3][3] = {{"Sun", "1.00", "1.00"}, {"Alpha Cen A", "10.10", "1.52"}, {"Eri", "0.82", "0.34"}};
        for (int r = 0; r < 3; ++r) {
            const double width = r == 1 ? 22 : 18;
            records.add(rows[r][0], 52, 132 + above + 15 * r, r == 1 ? 52 : 18);
            records.add(rows[r][1], 174 - width, 132 + above + 15 * r, width);  // right ends at 174
            records.add(rows[r][2], 290 - 18, 132 + above + 15 * r, 18);        // right ends at 290
        }
    }
    OwnedRecords records;
    OwnedGraphics graphics;
};

TEST(TableDetectionHorizontalRules, RowsComeFromTheRulesAndTheBaselinesColumnsFromTheGaps) {
    BooktabsTable page;
    const PageTables found = detectTables(page.records.list, page.graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    EXPECT_EQ(rowTexts(table), (std::vector<std::string>{"Star|Mass|Luminosity", "Sun|1.00|1.00",
                                                         "Alpha Cen A|10.10|1.52", "Eri|0.82|0.34"}));
    EXPECT_DOUBLE_EQ(table.rowEdges.front(), 100);
    EXPECT_DOUBLE_EQ(table.rowEdges[1], 118);
    EXPECT_DOUBLE_EQ(table.rowEdges.back(), 172);
    EXPECT_EQ(cellAt(table, 2, 1)->alignment, CellAlignment::kRight);
    EXPECT_EQ(cellAt(table, 2, 0)->alignment, CellAlignment::kLeft);
    // The header row has its rule above and below; the body rows between them have none.
    EXPECT_GT(cellAt(table, 0, 0)->top.width, 0);
    EXPECT_GT(cellAt(table, 0, 2)->bottom.width, 0);
    EXPECT_EQ(cellAt(table, 1, 0)->bottom.width, 0);
    EXPECT_GT(cellAt(table, 3, 1)->bottom.width, 0);
    EXPECT_EQ(table.takenGraphics, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(TableDetectionHorizontalRules, BulletsBeforeTheItemsOfAColumnAreNoColumnOfTheirOwn) {
    // The names of the first column are list items: a bullet 1.4 em before each.
    OwnedRecords records;
    OwnedGraphics graphics;
    graphics.hrule(50, 300, 100);
    graphics.hrule(50, 300, 118);
    graphics.hrule(50, 300, 172);
    records.add("Star", 70, 112, 20);
    records.add("Mass", 150, 112, 24);
    records.add("Luminosity", 240, 112, 50);
    const char* rows[3][3] = {{"Sun", "1.00", "1.00"}, {"Vega", "2.14", "40.1"}, {"Eri", "0.82", "0.34"}};
    for (int r = 0; r < 3; ++r) {
        records.add("\xE2\x80\xA2", 52, 132 + 15 * r, 4);
        records.add(rows[r][0], 70, 132 + 15 * r, 20);
        records.add(rows[r][1], 156, 132 + 15 * r, 18);
        records.add(rows[r][2], 272, 132 + 15 * r, 18);
    }
    const PageTables found = detectTables(records.list, graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(rowTexts(found.tables[0]),
              (std::vector<std::string>{"Star|Mass|Luminosity", "\xE2\x80\xA2 Sun|1.00|1.00",
                                        "\xE2\x80\xA2 Vega|2.14|40.1", "\xE2\x80\xA2 Eri|0.82|0.34"}));
}

TEST(TableDetectionHorizontalRules, AHeadingUnderARuleAsWideAsTheTablesIsNoRowOfIt) {
    // A rule as wide as the table's rules runs under the page's running head, 60 points above the
    // table; a numbered heading sits just above the table, far below that rule.
    BooktabsTable page;
    page.graphics.hrule(50, 300, 40);
    page.records.add("2.1", 52, 92, 12);
    page.records.add("Results of the survey", 120, 92, 90);
    const PageTables found = detectTables(page.records.list, page.graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_DOUBLE_EQ(found.tables[0].rowEdges.front(), 100);
    EXPECT_EQ(rowTexts(found.tables[0]).front(), "Star|Mass|Luminosity");
}

TEST(TableDetectionHorizontalRules, AHeaderCenteredOverTwoColumnsSpansThem) {
    BooktabsTable page(16);
    // "Mass and light" over the two number columns, its own rule below it, part of the width.
    page.records.add("Mass and light", 190, 112, 60);
    page.graphics.hrule(140, 300, 116);
    const PageTables found = detectTables(page.records.list, page.graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    const TableCell* header = cellAt(table, 0, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->columnSpan, 2);
    EXPECT_EQ(cellText(*header), "Mass and light");
    EXPECT_EQ(header->alignment, CellAlignment::kCentre);
    EXPECT_EQ(cellAt(table, 0, 2), nullptr);
    EXPECT_EQ(rowTexts(table)[1], "Star|Mass|Luminosity");
}

TEST(TableDetectionHorizontalRules, HeadersWiderThanTheirFiguresMoveTheColumnEdgesOutOfTheirWay) {
    // The number columns' headers, right-aligned with their figures, reach far left of them and
    // lie less than an em apart. The edges must leave each header whole in its own column.
    OwnedRecords records;
    OwnedGraphics graphics;
    for (float y : {100.0f, 118.0f, 172.0f}) graphics.hrule(50, 300, y);
    records.add("Star", 52, 112, 20);
    records.add("Mass of the star", 120, 112, 54);  // 120 to 174
    records.add("Luminosity", 180, 112, 110);        // 180 to 290
    const char* rows[3][3] = {{"Sun", "1.00", "1.00"}, {"Alpha Cen A", "10.10", "1.52"}, {"Eri", "0.82", "0.34"}};
    for (int r = 0; r < 3; ++r) {
        records.add(rows[r][0], 52, 132 + 15 * r, r == 1 ? 52 : 18);
        records.add(rows[r][1], 152, 132 + 15 * r, 22);  // right ends at 174
        records.add(rows[r][2], 272, 132 + 15 * r, 18);  // right ends at 290
    }
    const PageTables found = detectTables(records.list, graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    ASSERT_EQ(table.columnCount(), 3);
    EXPECT_LT(table.columnEdges[1], 120);
    EXPECT_LT(table.columnEdges[2], 180);
    EXPECT_EQ(rowTexts(table), (std::vector<std::string>{"Star|Mass of the star|Luminosity", "Sun|1.00|1.00",
                                                         "Alpha Cen A|10.10|1.52", "Eri|0.82|0.34"}));
    for (const TableCell& cell : table.cells) EXPECT_EQ(cell.columnSpan, 1);
}

TEST(TableDetectionHorizontalRules, TightRowsStayRowsAndInterleavedLinesShareOne) {
    // Rows of 12-point text 12.5 points apart overlap a little: in the same columns they stay rows
    // of their own. Labels set a line below their figures (in another column) share their rows with
    // the figures, or each row would be lower than a line.
    for (const bool interleaved : {false, true}) {
        SCOPED_TRACE(interleaved ? "interleaved" : "tight");
        OwnedRecords records;
        OwnedGraphics graphics;
        for (float y : {100.0f, 118.0f, 240.0f}) graphics.hrule(50, 300, y);
        records.add("Name", 52, 112, 24);
        records.add("Mass", 150, 112, 24);
        records.add("Size", 240, 112, 20);
        for (int r = 0; r < 4; ++r) {
            const double figures = 134 + 12.5 * r * (interleaved ? 2 : 1);
            const double label = interleaved ? figures + 12.5 : figures;
            records.add("Row" + std::to_string(r), 52, label, 24, 12);
            records.add(std::to_string(r) + ".5", 150, figures, 18, 12);
            records.add(std::to_string(r) + ".7", 240, figures, 18, 12);
        }
        const PageTables found = detectTables(records.list, graphics.list);
        ASSERT_EQ(found.tables.size(), 1u);
        EXPECT_EQ(found.tables[0].rowCount(), 5);
        EXPECT_EQ(rowTexts(found.tables[0])[1], "Row0|0.5|0.7");
    }
}

TEST(TableDetectionUnruled, TextAlignedInThreeColumnsOverThreeRowsIsATable) {
    OwnedRecords records;
    records.add("Some text above the table that runs over a good part of the line", 50, 80, 300);
    const char* rows[4][3] = {{"Name", "Count", "Share"}, {"north", "12", "40%"}, {"south", "9", "30%"}, {"west", "9", "30%"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) records.add(rows[r][c], 50 + 80 * c, 110 + 14 * r, 24);
    const PageTables found = detectTables(records.list, {});

    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(rowTexts(found.tables[0]),
              (std::vector<std::string>{"Name|Count|Share", "north|12|40%", "south|9|30%", "west|9|30%"}));
    EXPECT_EQ(recordsOutsideTables(records.list, found).size(), 1u);
}

TEST(TableDetectionUnruled, ProseListsContentsAndFormsAreNotTables) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<std::string, double>>> rows;  // each row: (text, x)
    };
    const std::string prose = "the lines of a paragraph set in two columns of running text";
    const std::vector<Case> cases = {
        {"two columns of prose",
         {{{prose, 50}, {prose, 320}}, {{prose, 50}, {prose, 320}}, {{prose, 50}, {prose, 320}}, {{"end.", 50}, {prose, 320}}}},
        {"contents with leader dots",
         {{{"1.1", 50}, {"Introduction", 80}, {"..........", 200}, {"3", 300}},
          {{"1.2", 50}, {"Methods", 80}, {"..........", 200}, {"7", 300}},
          {{"1.3", 50}, {"Results", 80}, {"..........", 200}, {"9", 300}}}},
        {"bulleted list", {{{"\u2022", 50}, {"first item", 70}}, {{"\u2022", 50}, {"second item", 70}}, {{"\u2022", 50}, {"third", 70}}}},
        {"form with two labels", {{{"Name:", 50}, {"Date:", 300}}, {{"Signed:", 50}, {"Place:", 300}}}},
    };
    for (const Case& c : cases) {
        OwnedRecords records;
        double baseline = 100;
        for (const auto& row : c.rows) {
            for (const auto& [text, x] : row)
                records.add(text, x, baseline, text.size() > 20 ? 250.0 : 5.0 * static_cast<double>(text.size()));
            baseline += 14;
        }
        const PageTables found = detectTables(records.list, {});
        EXPECT_TRUE(found.tables.empty()) << c.name;
    }
}

// Sets the character starts of an upright record whose characters are `width` points each, except
// that the characters at `wide` (spaces) are `wideWidth` points.
void setCharacterStarts(CKS_TextFontInfo* r, double width, std::size_t wide, double wideWidth) {
    r->characterStarts.clear();
    double x = r->x;
    for (std::size_t i = 0; i < r->text.size(); ++i) {
        r->characterStarts.push_back(static_cast<float>(x));
        x += i == wide ? wideWidth : width;
    }
    r->characterStarts.push_back(static_cast<float>(x));
    r->width = x - r->x;
}

TEST(TableDetectionRuled, AStringDrawnOverTwoCellsIsSplitIntoThem) {
    // Two columns split at x = 150; each row's two cells are one string with a widened space.
    OwnedRecords records;
    OwnedGraphics graphics;
    for (int k = 0; k <= 3; ++k) graphics.line(50, 100 + 20 * k, 250, 100 + 20 * k);
    for (int k = 0; k <= 2; ++k) graphics.line(50 + 100 * k, 100, 50 + 100 * k, 160);
    const char* rows[3] = {"Drug Schedule", "Alprazolam IV", "Amphetamine II"};
    std::vector<CKS_TextFontInfo*> strings;
    for (int r = 0; r < 3; ++r) {
        CKS_TextFontInfo* s = records.add(rows[r], 55, 114 + 20 * r, 0);
        const std::size_t space = testing::utf8(s->text).find(' ');
        setCharacterStarts(s, 5, space, 100 - 5.0 * static_cast<double>(space));  // the cell after starts at 155
        strings.push_back(s);
    }
    PageTables found = detectTables(records.list, graphics.list);
    // The pieces are the caller's, like the collector's records.
    records.list.insert(records.list.end(), found.madeRecords.begin(), found.madeRecords.end());

    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(rowTexts(found.tables[0]),
              (std::vector<std::string>{"Drug|Schedule", "Alprazolam|IV", "Amphetamine|II"}));
    EXPECT_DOUBLE_EQ(cellAt(found.tables[0], 1, 1)->lines[0]->front()->x, 155);
    EXPECT_EQ(found.madeRecords.size(), 6u);
    // Neither the strings nor their pieces are left for the text boxes.
    EXPECT_TRUE(recordsOutsideTables(records.list, found).empty());
}

TEST(TableDetectionRuled, GlyphsSetOverEachOtherAreTwoWordsButAnAccentStaysWithItsLetter) {
    // Row 2 of the grid gets a relation drawn as two symbols, one over the other, after "b2", and
    // a ring drawn as a glyph of its own over the A of "(A)" after "c2"; "a2" gets "12h" with the
    // point set under its h.
    RuledGrid page;
    page.records.add("<", 180, 132, 6);
    page.records.add(">", 180, 136, 6);
    page.records.add("(", 275, 134, 3);
    page.records.add("\u02da", 278, 132, 3);
    page.records.add("A)", 278.3, 134, 10);
    page.records.add("12h", 75, 132, 15);
    page.records.add(".", 85, 134, 2);
    const PageTables found = detectTables(page.records.list, page.graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(rowTexts(found.tables[0])[1], "a2 12h.|b2 < >|c2 (\u02daA)");
}

TEST(TableDetectionHorizontalRules, ALabelWrappedOntoASecondLineStaysInItsRow) {
    OwnedRecords records;
    OwnedGraphics graphics;
    graphics.hrule(50, 300, 100);
    graphics.hrule(50, 300, 118);
    graphics.hrule(50, 300, 190);
    records.add("Feature", 52, 112, 35);
    records.add("Since", 160, 112, 25);
    records.add("Note", 240, 112, 20);
    // The first label fills its column (to 148, the column ends at 154) and wraps.
    records.add("Link annotation to a", 52, 132, 96);
    records.add("document", 52, 144, 40);
    records.add("1.2", 160, 132, 12);
    records.add("none", 240, 132, 20);
    records.add("Movie", 52, 160, 25);
    records.add("1.3", 160, 160, 12);
    records.add("old", 240, 160, 15);
    records.add("Sound", 52, 175, 25);
    records.add("1.2", 160, 175, 12);
    records.add("new", 240, 175, 15);
    const PageTables found = detectTables(records.list, graphics.list);

    ASSERT_EQ(found.tables.size(), 1u);
    EXPECT_EQ(rowTexts(found.tables[0]), (std::vector<std::string>{"Feature|Since|Note", "Link annotation to a/document|1.2|none",
                                                                    "Movie|1.3|old", "Sound|1.2|new"}));
}

TEST(TableDetectionRuled, AGridOfTooManyCellsIsNotMadeIntoATable) {
    // 100 x 100 cells of 5 points, a letter in each: far beyond what the detection lays out.
    OwnedRecords records;
    OwnedGraphics graphics;
    for (int k = 0; k <= 100; ++k) {
        graphics.line(50, 100 + 5.0f * k, 550, 100 + 5.0f * k);
        graphics.line(50 + 5.0f * k, 100, 50 + 5.0f * k, 600);
    }
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) records.add("x", 51 + 5 * c, 104 + 5 * r, 2, 3);
    const PageTables found = detectTables(records.list, graphics.list);
    EXPECT_TRUE(found.tables.empty());
    ASSERT_FALSE(found.notes.empty());
    EXPECT_NE(found.notes[0].find("too many cells"), std::string::npos) << found.notes[0];
}

// Every record of the page is either in a cell of a table or left for the text boxes.
void expectNoTextLost(const OwnedRecords& records, const PageTables& found, const char* name) {
    std::size_t inCells = 0;
    for (const PageTable& table : found.tables) {
        EXPECT_TRUE(table.hasUsableGrid()) << name;
        for (const TableCell& cell : table.cells)
            for (const auto& line : cell.lines) inCells += line->size();
    }
    const std::size_t outside = recordsOutsideTables(records.list, found).size();
    EXPECT_GE(inCells + outside, records.list.size() - found.madeRecords.size()) << name;
}

TEST(TableDetectionDamaged, GeometryThatIsNoNumberOrRunsAwayNeverGivesAGridThatCannotBeWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    {
        RuledGrid page;  // a record whose em top overflowed
        page.records.add("x", 80, 114, 4)->emTop = -inf;
        const PageTables found = detectTables(page.records.list, page.graphics.list);
        expectNoTextLost(page.records, found, "em top");
    }
    {
        RuledGrid page;  // a mark whose font gives a descent of six ems
        CKS_TextFontInfo* deep = page.records.add("*", 70, 114, 4);
        deep->emBottom = deep->bottom = 114 + 60;
        const PageTables found = detectTables(page.records.list, page.graphics.list);
        expectNoTextLost(page.records, found, "descent");
    }
    {
        RuledGrid page;  // the top rule runs on to a point single precision cannot hold
        page.graphics.line(350, 100, std::numeric_limits<float>::infinity(), 100);
        const PageTables found = detectTables(page.records.list, page.graphics.list);
        expectNoTextLost(page.records, found, "rule");
        EXPECT_EQ(found.tables.size(), 1u);  // the damaged path is left alone, the grid is a table
    }
    {
        RuledGrid page;  // character starts that are no number: the string is not split by them
        CKS_TextFontInfo* s = page.records.add("left right", 255, 154, 0);
        setCharacterStarts(s, 5, 4, 30);
        s->characterStarts[0] = std::numeric_limits<float>::quiet_NaN();
        PageTables found = detectTables(page.records.list, page.graphics.list);
        page.records.list.insert(page.records.list.end(), found.madeRecords.begin(), found.madeRecords.end());
        EXPECT_TRUE(found.madeRecords.empty());
        expectNoTextLost(page.records, found, "starts");
    }
}

TEST(TableDetectionHorizontalRules, TwoTablesSideBySideAreTwoTables) {
    // The fixture's table, and beside it a copy 300 points right and 5 points down.
    BooktabsTable page;
    page.graphics.hrule(350, 600, 105);
    page.graphics.hrule(350, 600, 123);
    page.graphics.hrule(350, 600, 177);
    const std::size_t count = page.records.list.size();
    for (std::size_t k = 0; k < count; ++k) {
        const CKS_TextFontInfo* r = page.records.list[k];
        page.records.add(testing::utf8(r->text), r->x + 300, r->baseline + 5, r->width);
    }
    EXPECT_EQ(detectTables(page.records.list, page.graphics.list).tables.size(), 2u);
}

TEST(TableDetectionHorizontalRules, LabelsOverTheRulesOfAFormAreNotATable) {
    // A cover page's fields: a label and its value on each line, one rule under each field.
    OwnedRecords records;
    OwnedGraphics graphics;
    records.add("Computer science", 120, 100, 80);
    records.add("Name", 120, 130, 30);
    records.add("Professor", 250, 130, 40);
    records.add("2024", 120, 160, 20);
    for (int k = 0; k < 3; ++k) graphics.hrule(110, 330, 104 + 30.0f * k);
    graphics.hrule(110, 330, 80);
    EXPECT_TRUE(detectTables(records.list, graphics.list).tables.empty());
}

TEST(TableDetection, APageWithoutTablesKeepsItsRecordsUntouched) {
    OwnedRecords records;
    CKS_TextFontInfo* word = records.add("Hello", 50, 100, 25);
    records.add("world", 90, 100, 25);
    const PageTables found = detectTables(records.list, {});
    EXPECT_TRUE(found.tables.empty());
    EXPECT_EQ(testing::utf8(word->text), "Hello");  // no space appended, no line fields set
    EXPECT_EQ(word->lineWidth, 0);
    EXPECT_EQ(recordsOutsideTables(records.list, found), records.list);
}

TEST(TableDetectionRuled, AFilledHeaderRowFillsItsCellsAndIsTakenOver) {
    RuledGrid page;
    page.graphics.filledBox(50, 100, 350, 120, {200, 220, 240});  // the header row's shading
    const PageTables found = detectTables(page.records.list, page.graphics.list);
    ASSERT_EQ(found.tables.size(), 1u);
    const PageTable& table = found.tables[0];
    EXPECT_TRUE(cellAt(table, 0, 1)->filled);
    EXPECT_EQ(cellAt(table, 0, 1)->fillRGB, (std::array<std::uint8_t, 3>{200, 220, 240}));
    EXPECT_FALSE(cellAt(table, 1, 1)->filled);
    EXPECT_NE(std::find(table.takenGraphics.begin(), table.takenGraphics.end(), page.graphics.list.size() - 1),
              table.takenGraphics.end());
}

}  // namespace
}  // namespace tessaly
