// Tables through a whole conversion: a ruled table on a page becomes one PowerPoint table with its
// text and rules, is counted per slide, and stays text boxes and rules with tables off; a page
// without a table is written the same either way.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "convert/DocumentConversion.h"
#include "convert/CoreData.h"
#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;
using testing::TempFolder;

// Page 1: a 3 x 3 grid of stroked lines, 100 x 20 points a cell from (72, 600) up, a word in each
// cell, and a caption above. Page 2: one paragraph.
std::string tablePdf() {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    std::string grid = "0.5 w\n";
    for (int k = 0; k <= 3; ++k) {
        const std::string y = std::to_string(600 + 20 * k), x = std::to_string(72 + 100 * k);
        grid += "72 " + y + " m 372 " + y + " l S\n" + x + " 600 m " + x + " 660 l S\n";
    }
    std::string text = "BT /F1 10 Tf 72 670 Td (Table 1: results) Tj ET\n";
    const char* cells[3][3] = {{"Name", "Count", "Share"}, {"north", "12", "40%"}, {"south", "9", "30%"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            text += "BT /F1 10 Tf " + std::to_string(77 + 100 * c) + " " + std::to_string(646 - 20 * r) + " Td (" +
                    cells[r][c] + ") Tj ET\n";
    builder.addPage(grid + text);
    builder.addPage("BT /F1 12 Tf 72 700 Td (A page of running text and nothing else.) Tj ET");
    return builder.build();
}

class TableConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        KSSetTraceEnabled(false);
        ASSERT_TRUE(platform::writeFile(temp.file("table.pdf"), tablePdf()));
    }

    ConversionResult convert(bool tables, const std::string& out) {
        ConversionRequest request;
        request.sourcePath = temp.file("table.pdf");
        request.everyPage = true;
        request.outputRoot = temp.file(out);
        request.configFile = coreConfigurationFile();
        request.tables = tables;
        return convertDocument(request);
    }

    std::string partOf(const std::string& package, const std::string& part) {
        const std::string copy = temp.file("part.xml");
        std::remove(copy.c_str());
        const std::string command = "unzip -p '" + package + "' '" + part + "' > '" + copy + "'";
        EXPECT_EQ(testing::runCommand(command), 0) << command;
        std::string text;
        EXPECT_TRUE(platform::readFile(copy, text));
        return text;
    }

    TempFolder temp;
};

TEST_F(TableConversionTest, ARuledTableBecomesOneTableAndStaysShapesWithTablesOff) {
    const ConversionResult with = convert(true, "with");
    const ConversionResult without = convert(false, "without");
    ASSERT_FALSE(with.packagePath.empty());
    ASSERT_FALSE(without.packagePath.empty());
    ASSERT_EQ(with.perPage.size(), 2u);
    ASSERT_EQ(without.perPage.size(), 2u);

    EXPECT_EQ(with.perPage[0].tables, 1);
    EXPECT_EQ(without.perPage[0].tables, 0);
    const std::string table = partOf(with.packagePath, "ppt/slides/slide1.xml");
    EXPECT_NE(table.find("<a:tbl>"), std::string::npos);
    EXPECT_NE(table.find("<a:t>north</a:t>"), std::string::npos);
    EXPECT_NE(table.find("<a:lnB"), std::string::npos);
    // The grid's lines are the table's borders now: no freeform is left, only the caption's box.
    EXPECT_EQ(with.perPage[0].freeforms, 0);
    EXPECT_EQ(with.perPage[0].textBoxes, 1);
    const std::string shapes = partOf(without.packagePath, "ppt/slides/slide1.xml");
    EXPECT_EQ(shapes.find("<a:tbl>"), std::string::npos);
    EXPECT_GT(without.perPage[0].freeforms, 0);

    // The page without a table is the same slide either way.
    EXPECT_EQ(with.perPage[1].tables, 0);
    EXPECT_EQ(partOf(with.packagePath, "ppt/slides/slide2.xml"), partOf(without.packagePath, "ppt/slides/slide2.xml"));
}

}  // namespace
}  // namespace tessaly
