// What the option panel's controls write into the rows: the page range (with "Error Page!" when the
// range box is left with a range the document cannot have), the format key, and what the controls
// show for a selected row.
#include <gtest/gtest.h>

#include <string>

#include "app/model/OptionRules.h"

namespace {

namespace col = list_column;
using namespace option_rules;

// Rows of 12, 12 and 2 pages, all on "All Pages".
FileListModel threeRows() {
    FileListModel list;
    for (const char* pages : {"12", "12", "2"}) {
        ListRowColumns columns;
        columns[col::kPageCount] = pages;
        columns[col::kPageRange] = "All Pages";
        columns[col::kPageRangeLegal] = "All Pages";
        columns[col::kFormat] = "xlsx";
        // No row is selected here; the tests of the format rule count on that and select what they
        // need.
        list.insertRow(list.rowCount(), columns);
    }
    return list;
}

// The two columns part when a range is refused: shown then holds the error text, while typed keeps
// what the user entered.
struct Range {
    std::string shown, typed;  // columns 3 and 10
};
Range rangeOf(const FileListModel& list, int row) {
    return {list.text(row, col::kPageRange), list.text(row, col::kPageRangeLegal)};
}

TEST(OptionRules, LeavingTheRangeBoxChecksTheRangeAgainstThePageCount) {
    const struct {
        int row;
        const char* typed;
        const char* shown;  // column 3
        // Blanks at the ends are dropped, but one inside, as in "1, 5", makes the range invalid.
        // Page 12 is the last one allowed in rows 0 and 1, and 5 may be named again within 3-12.
        // The text "3" fails in row 2 because that document has 2 pages. A refused range stays in
        // column 10.
        const char* kept;   // column 10
    } cases[] = {
        {0, "1,5,3-12", "1,5,3-12", "1,5,3-12"},
        {0, "20", "Error Page!", "20"},
        {0, "  2-4 ", "2-4", "2-4"},
        {0, "1, 5", "Error Page!", "1, 5"},
        {0, "", "Error Page!", ""},
        {2, "3", "Error Page!", "3"},  // the 2-page row
        {2, "2", "2", "2"},
        {1, "All Pages", "All Pages", "All Pages"},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so that the loop below can expect "All Pages" in the other
        // rows.
        FileListModel list = threeRows();
        rangeBoxLeft(list, c.row, c.typed);
        const Range range = rangeOf(list, c.row);
        EXPECT_EQ(range.shown, c.shown) << c.typed;
        EXPECT_EQ(range.typed, c.kept) << c.typed;
        for (int other = 0; other < list.rowCount(); ++other) {
            if (other == c.row) continue;
            EXPECT_EQ(rangeOf(list, other).shown, "All Pages") << c.typed;
        }
    }
}

TEST(OptionRules, ARowWithoutAPageCountRejectsEveryTypedRange) {
    FileListModel list = threeRows();
    // Even page 1, the smallest range there is, must fail once the count is empty.
    list.setText(1, col::kPageCount, "");
    rangeBoxLeft(list, 1, "1");
    EXPECT_EQ(rangeOf(list, 1).shown, "Error Page!");
}

TEST(OptionRules, FocusChangeAndTheCheckBoxesWriteTheirColumns) {
    FileListModel list = threeRows();
    // The steps of this test build on one list, so each starts from the columns the step before it
    // left.
    rangeBoxFocused(list, 0, " 1-3 ");
    EXPECT_EQ(rangeOf(list, 0).shown, "1-3");
    EXPECT_EQ(rangeOf(list, 0).typed, "All Pages");  // the focus writes column 3 only

    // Page 30 lies beyond the 12 pages, and still no error appears: the check waits for
    // rangeBoxLeft. The blank at the end is dropped at once.
    rangeBoxChanged(list, 0, "1-30 ");
    EXPECT_EQ(rangeOf(list, 0).shown, "1-30");  // no check while typing
    EXPECT_EQ(rangeOf(list, 0).typed, "1-30");

    allPagesChosen(list, 0);
    EXPECT_EQ(rangeOf(list, 0).shown, "All Pages");
    EXPECT_EQ(rangeOf(list, 0).typed, "All Pages");

    customChosen(list, 0, "\t7\n");
    EXPECT_EQ(rangeOf(list, 0).shown, "7");
    EXPECT_EQ(rangeOf(list, 0).typed, "7");
}

TEST(OptionRules, WithoutASelectedRowNothingIsWritten) {
    FileListModel list = threeRows();
    // -1 stands for no selected row. The 3 passed to allPagesChosen is the first index past rows 0
    // to 2. formatChosen takes no index but goes by the selection, which is empty here.
    rangeBoxFocused(list, -1, "5");
    rangeBoxChanged(list, -1, "5");
    rangeBoxLeft(list, -1, "5");
    customChosen(list, -1, "5");
    allPagesChosen(list, 3);
    formatChosen(list, "txt", false);
    for (int row = 0; row < list.rowCount(); ++row) {
        EXPECT_EQ(rangeOf(list, row).shown, "All Pages");
        EXPECT_EQ(list.text(row, col::kFormat), "xlsx");
    }
}

TEST(OptionRules, TheFormatGoesToTheFirstSelectedRowOrToEveryRow) {
    FileListModel list = threeRows();
    list.setSelected(1, true);
    list.setSelected(2, true);
    // With false the format goes to the first selected row alone, so row 2 stays as it was
    // although it is selected too. With true, further down, the selection plays no part.
    formatChosen(list, "html", false);
    EXPECT_EQ(list.text(0, col::kFormat), "xlsx");
    EXPECT_EQ(list.text(1, col::kFormat), "html");
    EXPECT_EQ(list.text(2, col::kFormat), "xlsx");

    formatChosen(list, "rtf", true);
    for (int row = 0; row < list.rowCount(); ++row) EXPECT_EQ(list.text(row, col::kFormat), "rtf");
    applyToAllTurnedOn(list, formatKeyForEntry(0));
    for (int row = 0; row < list.rowCount(); ++row) EXPECT_EQ(list.text(row, col::kFormat), "xlsx");
}

TEST(OptionRules, FormatEntriesAndKeysMapBothWays) {
    const struct {
        const char* key;
        int entry;
    } cases[] = {{"xlsx", 0}, {"txt", 1}, {"html", 2}, {"rtf", 3}, {"pptx", 0}, {"", 0}, {"TXT", 0}};
    for (const auto& c : cases) EXPECT_EQ(formatEntryForKey(c.key), c.entry) << c.key;
    for (int entry = 0; entry < 4; ++entry) EXPECT_EQ(formatEntryForKey(formatKeyForEntry(entry)), entry);
    // Entry 9 is outside the list and gives the key of entry 0 instead of failing.
    EXPECT_EQ(formatKeyForEntry(9), "xlsx");
}

TEST(OptionRules, ASelectedRowSetsThePageRangeControls) {
    const RangeControls all = rangeControlsFor("All Pages");
    EXPECT_TRUE(all.allPages);
    EXPECT_FALSE(all.custom);
    const RangeControls custom = rangeControlsFor("1,5,3-12");
    EXPECT_FALSE(custom.allPages);
    EXPECT_TRUE(custom.custom);
    EXPECT_EQ(custom.rangeText, "1,5,3-12");
    EXPECT_TRUE(rangeControlsFor("all pages").custom);  // only the exact text means every page
}

TEST(OptionRules, ColumnIntegersReadTheLeadingDigits) {
    const struct {
        const char* text;
        // Reading stops at the first character that is no digit, and a text that starts with a
        // letter gives 0. A number too large for int stops at 2147483647 instead of wrapping
        // round.
        int value;
    } cases[] = {{"12", 12}, {"", 0}, {"7 Pages", 7}, {"x7", 0}, {"-3", -3}, {"99999999999", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(columnInteger(c.text), c.value) << c.text;
}

}  // namespace
