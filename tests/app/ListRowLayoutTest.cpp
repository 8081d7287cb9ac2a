// A list row's geometry (where its icons are drawn and clicked), its progress bar, and the texts a
// row is made of: size texts, page line, the names of copies for names that are not UTF-8.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/ListRowLayout.h"
#include "app/model/ListRowText.h"

namespace {

using tessaly::ui::Rect;

// Icon sizes as the skin draws them: remove 16, PDF 28 x 34, output and reveal 20, status 16.
const RowIconSizes kIcons{{16, 16}, {28, 34}, {20, 20}, {20, 20}, {16, 16}};

TEST(ListRowLayout, PartsSitWhereTheRowDrawingRulesPutThem) {
    const int top = 2 * kListRowHeight;
    const RowLayout row = layoutListRow(top, kIcons);
    // File name column: cell edge moved 5 right; remove icon, 2 further the PDF icon, 8 after it the texts.
    EXPECT_EQ(row.remove, (Rect{5, top + (53 - 16) / 2, 16, 16}));
    EXPECT_EQ(row.pdf, (Rect{5 + 16 + 2, top + (53 - 34) / 2, 28, 34}));
    const int textLeft = 5 + 16 + 2 + 28 + 8;
    EXPECT_EQ(row.name.x, textLeft);
    EXPECT_EQ(row.name.y, top + 8);
    EXPECT_EQ(row.name.width, 200);
    EXPECT_EQ(row.pageLine.y, top + 28);
    EXPECT_EQ(row.progress, Rect::fromEdges(textLeft + 130, top + 28 + 3, textLeft + 380, top + 28 + 14));
    // Page range cell starts after the 290-pixel name column; its status icon 16 pixels left of it.
    EXPECT_EQ(row.pageRange.x, 295);
    EXPECT_EQ(row.statusIcon, (Rect{295 - 16, top + 8, 16, 16}));
    EXPECT_EQ(row.indicator.x, 290 + 70 + 5);
    // Status cell after the 35-pixel indicator: text, output icon 65 pixels in, reveal 8 after it.
    EXPECT_EQ(row.status.x, 290 + 70 + 35 + 5);
    EXPECT_EQ(row.output, (Rect{400 + 65, top + (53 - 20) / 2, 20, 20}));
    EXPECT_EQ(row.reveal, (Rect{465 + 20 + 8, top + (53 - 20) / 2, 20, 20}));
    EXPECT_LE(row.reveal.right(), kListSize.width);  // every icon is inside the visible list
}

TEST(ListRowLayout, AClickHitsTheIconDrawnUnderIt) {
    const RowLayout row = layoutListRow(0, kIcons);
    auto centre = [](const Rect& r) { return std::pair{r.x + r.width / 2, r.y + r.height / 2}; };
    const struct {
        Rect where;
        RowIcon icon;
    } icons[] = {{row.remove, RowIcon::Remove},
                 {row.pdf, RowIcon::Pdf},
                 {row.output, RowIcon::Output},
                 {row.reveal, RowIcon::Reveal}};
    for (const auto& icon : icons) {
        const auto [x, y] = centre(icon.where);
        EXPECT_EQ(rowIconAt(row, x, y), icon.icon);
        EXPECT_NE(rowIconAt(row, icon.where.right(), y), icon.icon);  // the area ends with the picture
    }
    EXPECT_EQ(rowIconAt(row, row.name.x + 10, row.name.y + 5), std::nullopt);
    EXPECT_EQ(rowIconAt(row, row.output.right() + 3, row.output.y + 5), std::nullopt);  // the gap between the icons
    EXPECT_EQ(rowIconAt(row, row.remove.x, row.remove.bottom()), std::nullopt);         // just below the remove icon
}

TEST(ListRowLayout, TheProgressBarFillsByPageAndFullyOnSuccess) {
    const struct {
        const char* indicator;
        const char* status;
        std::optional<int> fill;
    } cases[] = {
        {"3/10", "Converting", 75}, {"10/10", "Converting", 250}, {"0/4", "Converting", 0},
        {"3/10", "Success!", 250},  {"1/3", "SUCCESS!", 250},     {"12/10", "Converting", 250},
        {"5/0", "Converting", 0},   {"", "Ready!", std::nullopt}, {"7", "Converting", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressFill(c.indicator, c.status, 250), c.fill) << c.indicator << " " << c.status;
}

TEST(ListRowText, SizeTexts) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "0.0 KB"},       {500, "0.5 KB"},     {1536, "1.5 KB"},         {1048576, "1024.0 KB"},
                 {1048577, "1.0 MB"}, {3145728, "3.0 MB"}, {1610612736, "1536.0 MB"}};
    for (const auto& c : cases) EXPECT_EQ(fileSizeText(c.bytes), c.text) << c.bytes;
}

TEST(ListRowText, CopyNamesReplaceUnrepresentableAndForbiddenCharactersByTwoSpaces) {
    const struct {
        std::string name, copy;
    } cases[] = {
        {"plain.pdf", "plain.pdf"},
        {"r\xE9sum\xE9.pdf", "r  sum  .pdf"},
        {"a*b?c:d<e>f|g\"h\\i.pdf", "a  b  c  d  e  f  g  h  i.pdf"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.pdf", "\xE6\x97\xA5\xE6\x9C\xAC.pdf"},  // valid UTF-8 stays
    };
    for (const auto& c : cases) EXPECT_EQ(specialCharCopyName(c.name), c.copy) << c.name;
    EXPECT_TRUE(needsSpecialCharCopy("/home/u/r\xE9sum\xE9.pdf"));
    EXPECT_FALSE(needsSpecialCharCopy("/home/u/\xE6\x97\xA5\xE6\x9C\xAC.pdf"));
}

TEST(ListRowText, NamesLinesAndFolders) {
    EXPECT_EQ(displayFileName("/home/u/report.pdf"), "report.pdf");
    EXPECT_EQ(displayFileName("report.pdf"), "report.pdf");
    EXPECT_EQ(displayFileName("/x/caf\xE9.pdf"), "caf\uFFFD.pdf");
    EXPECT_EQ(pageLineText("12", "1.5 MB"), "12 Pages,1.5 MB");
    EXPECT_EQ(specialCharFolderFor("/home/u/out"), "/home/u/out/~Tessaly Temp/");
    EXPECT_EQ(specialCharFolderFor("/home/u/out/"), "/home/u/out/~Tessaly Temp/");
}

}  // namespace
