// Whole packages written by writePackageParts and zipFolder, checked against the Office Open XML
// schemas with the shared validator (every XML part, skipped parts counted as failures).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "pptx/PackageParts.h"
#include "pptx/PresentationInfo.h"
#include "pptx/SlideWriter.h"
#include "pptx/ZipFolder.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"
#include "tests/pptx/TableFixtures.h"

namespace tessaly::pptx {
namespace {

using tessaly::testing::validatePptx;
using testing::readZip;
using testing::ZipEntry;

// A slide with an empty shape tree on layout 2, standing in for the slide writer's parts.
const char* const kEmptySlide =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
    "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr/></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
const char* const kEmptySlideRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout\""
    " Target=\"../slideLayouts/slideLayout2.xml\"/></Relationships>";

class PackageValidationTest : public ::testing::Test {
protected:
    std::string packageFolder() const { return folder_.file("~TessalyFiles/"); }

    void writeSlides(int count) {
        for (int n = 1; n <= count; ++n) {
            const std::string slides = packageFolder() + "ppt/slides/";
            ASSERT_TRUE(platform::makeDirectories(slides + "_rels/"));
            ASSERT_TRUE(platform::writeFile(slides + "slide" + std::to_string(n) + ".xml", kEmptySlide));
            ASSERT_TRUE(platform::writeFile(slides + "_rels/slide" + std::to_string(n) + ".xml.rels",
                                            kEmptySlideRelationships));
        }
    }

    // Writes the package parts, zips them and returns the archive's path.
    std::string buildPackage(PresentationInfo& info) {
        std::string failure;
        EXPECT_TRUE(writePackageParts(KSString(packageFolder().c_str()), info, failure)) << failure;
        const std::string zipPath = folder_.file("ziptest.zip");
        EXPECT_TRUE(zipFolder(KSString(zipPath.c_str()), KSString(packageFolder().c_str()), failure)) << failure;
        return zipPath;
    }

    // A package of one slide written by the slide writer: a table of merged cells, rules, a fill,
    // left-aligned, centred and right-aligned text (see kTableWords), and a text box below it.
    std::string buildTableDeck() {
        testing::TableRecords records;
        std::vector<PageTable> tables;
        PageTable& table = tables.emplace_back(testing::tableWithGrid({72, 172, 252, 332}, {100, 120, 140, 160}));
        TableCell& label = testing::addCell(table, 0, 0, 2, 1);
        label.lines.push_back(records.line("Region", 76, 104, 30));
        label.right = testing::rule(0.75);
        TableCell& header = testing::addCell(table, 0, 1, 1, 2);
        header.alignment = CellAlignment::kCentre;
        header.lines.push_back(records.line("Sales", 239.5, 104, 25));
        header.bottom = testing::rule(0.5);
        header.filled = true;
        header.fillRGB = {0xD9, 0xE1, 0xF2};
        testing::addCell(table, 1, 1).lines.push_back(records.line("2023", 176, 124, 20));
        testing::addCell(table, 1, 2);
        testing::addCell(table, 2, 0).lines.push_back(records.line("North", 76, 144, 25));
        TableCell& figure = testing::addCell(table, 2, 1, 1, 2);
        figure.alignment = CellAlignment::kRight;
        figure.lines.push_back(records.line("1,234", 300, 144, 25));
        figure.top = testing::rule(0.5);
        figure.bottom = testing::rule(2);

        std::vector<TextLine> lines;
        lines.push_back(*records.line("Caption", 72, 200, 35));
        const std::vector<TextSection> sections{TextSection{TextColumn{&lines.back()}}};
        SlideWriter writer(1, 1, packageFolder());
        writer.writeSlide(sections, {}, {}, {}, tables);
        EXPECT_EQ(writer.writeFailure(), "");

        PresentationInfo info;
        info.slideCount = 1;
        info.slideWidth = 612.0f;
        info.slideHeight = 792.0f;
        return buildPackage(info);
    }

    tessaly::testing::TempFolder folder_;
};

// Where the table deck's words lie on the page: the side of the word the cell aligns it by, and
// its baseline (the records' em tops are 8 points above).
struct PlacedWord {
    const char* text;
    enum { kLeft, kCentre, kRight } side;
    double x;
    double baseline;
};
const PlacedWord kTableWords[] = {
    {"Region", PlacedWord::kLeft, 76, 112},  {"Sales", PlacedWord::kCentre, 252, 112},
    {"2023", PlacedWord::kLeft, 176, 132},   {"North", PlacedWord::kLeft, 76, 152},
    {"1,234", PlacedWord::kRight, 325, 152},
};
// The caption's baseline, in the text box that shows where a viewer draws a baseline it was given.
constexpr double kCaptionBaseline = 208;
// How far, in points, a word may land from its page place: LibreOffice keeps positions in
// hundredths of a millimetre and rounds the table's rows and margins to them.
constexpr double kPlacementTolerance = 0.5;

TEST_F(PackageValidationTest, PackageWithoutSlidesIsValid) {
    PresentationInfo info;
    const std::string zipPath = buildPackage(info);
    EXPECT_EQ(validatePptx(zipPath), "");

    std::vector<ZipEntry> entries;
    ASSERT_TRUE(readZip(zipPath, entries));
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries) {
        names.push_back(entry.name);
    }
    // 5 package-level parts; the presentation part, its relationships and presProps; 11 layouts
    // with their relationships; the master with its relationships; table styles, theme, viewProps.
    EXPECT_EQ(names.size(), 5u + 3u + 22u + 2u + 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "[Content_Types].xml"), names.end());
    for (const std::string& name : names) {
        EXPECT_EQ(name.find('\\'), std::string::npos) << name;
        EXPECT_NE(name.front(), '/') << name;
    }
}

TEST_F(PackageValidationTest, PackageWithSlidesAndALetterSizeIsValid) {
    PresentationInfo info;
    info.slideCount = 3;
    info.slideWidth = 612.0f;
    info.slideHeight = 792.0f;
    writeSlides(info.slideCount);
    const std::string zipPath = buildPackage(info);
    EXPECT_EQ(validatePptx(zipPath), "");
}

TEST_F(PackageValidationTest, OversizedPageStillGivesAValidSlideSize) {
    PresentationInfo info;
    info.slideCount = 1;
    info.slideWidth = 14400.0f;  // a 200-inch poster
    info.slideHeight = 50.0f;
    writeSlides(info.slideCount);
    EXPECT_EQ(validatePptx(buildPackage(info)), "");
}

TEST_F(PackageValidationTest, SlideWithATableIsValid) { EXPECT_EQ(validatePptx(buildTableDeck()), ""); }

// LibreOffice draws the table's text where the page has it: each word by the side its cell aligns
// it by, each baseline where the caption's text box (placed the way every text box is) shows it
// draws the baseline it was given; and it draws the table's rules and fill and no other line.
// Runs only where LibreOffice and the Poppler tools are installed.
TEST_F(PackageValidationTest, LibreOfficeDrawsTableTextWhereThePageHasIt) {
    if (tessaly::testing::runCommand("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 && "
                                     "command -v pdftoppm >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice), pdftotext or pdftoppm is not installed";
    }
    const std::string deck = folder_.file("table.pptx");
    ASSERT_TRUE(platform::copyFile(buildTableDeck(), deck));
    const std::string profile = folder_.file("lo-profile");
    ASSERT_EQ(tessaly::testing::runCommand("soffice -env:UserInstallation=file://" + profile +
                                           " --headless --convert-to pdf --outdir '" + folder_.path() + "' '" + deck +
                                           "' >/dev/null 2>&1"),
              0);
    const std::string boxes = folder_.file("table.html");
    ASSERT_EQ(tessaly::testing::runCommand("pdftotext -bbox '" + folder_.file("table.pdf") + "' '" + boxes + "'"), 0);
    std::string html;
    ASSERT_TRUE(platform::readFile(boxes, html));

    struct Box {
        double left, top, right;
    };
    std::map<std::string, Box> words;
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words[(*it)[4]] = {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])};
    ASSERT_EQ(words.count("Caption"), 1u) << html;
    // The box's top lies this far above a baseline in the deck's one font and size.
    const double ascent = kCaptionBaseline - words["Caption"].top;

    for (const PlacedWord& placed : kTableWords) {
        ASSERT_EQ(words.count(placed.text), 1u) << placed.text << "\n" << html;
        const Box& box = words[placed.text];
        const double x = placed.side == PlacedWord::kLeft    ? box.left
                         : placed.side == PlacedWord::kRight ? box.right
                                                             : (box.left + box.right) / 2;
        EXPECT_NEAR(x, placed.x, kPlacementTolerance) << placed.text;
        EXPECT_NEAR(box.top + ascent, placed.baseline, kPlacementTolerance) << placed.text;
    }

    // The rules and the fill, and nothing where the page draws nothing: the table adds no look of
    // its own (no style's borders or bands). The page drawn in grey at 2 pixels per point.
    ASSERT_EQ(tessaly::testing::runCommand("pdftoppm -gray -r 144 -singlefile '" + folder_.file("table.pdf") + "' '" +
                                           folder_.file("table") + "'"),
              0);
    std::string pgm;
    ASSERT_TRUE(platform::readFile(folder_.file("table.pgm"), pgm));
    int width = 0, height = 0, maximum = 0, headerLength = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &headerLength), 3);
    const size_t pixels = static_cast<size_t>(headerLength) + 1;
    ASSERT_EQ(pgm.size(), pixels + static_cast<size_t>(width) * height);
    // The darkest grey within a point of (x, y), page points.
    const auto darkest = [&](double x, double y) {
        int found = 255;
        for (int py = int(y * 2) - 2; py <= int(y * 2) + 2; ++py)
            for (int px = int(x * 2) - 2; px <= int(x * 2) + 2; ++px)
                if (px >= 0 && py >= 0 && px < width && py < height)
                    found = std::min(found, int(static_cast<unsigned char>(pgm[pixels + size_t(py) * width + px])));
        return found;
    };
    const struct {
        const char* place;
        double x, y;
        int least, most;  // the darkest grey there
    } looks[] = {
        {"the label's rule on its right", 172, 110, 0, 127},
        {"the figure's rule below it", 290, 160, 0, 127},
        {"the header's fill", 300, 108, 200, 240},
        {"no rule above the label", 120, 100, 250, 255},
        {"no rule inside the label", 120, 120, 250, 255},
        {"no rule between the sub-headers", 252, 130, 250, 255},
        {"no rule at the table's right side", 332, 130, 250, 255},
    };
    for (const auto& look : looks) {
        const int grey = darkest(look.x, look.y);
        EXPECT_GE(grey, look.least) << look.place;
        EXPECT_LE(grey, look.most) << look.place;
    }
}

// A strict reader opens the package: LibreOffice converts it to PDF. Runs only where LibreOffice
// is installed.
TEST_F(PackageValidationTest, LibreOfficeOpensThePackage) {
    if (tessaly::testing::runCommand("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    PresentationInfo info;
    info.slideCount = 2;
    writeSlides(info.slideCount);
    const std::string zipPath = buildPackage(info);
    const std::string deck = folder_.file("deck.pptx");
    ASSERT_TRUE(platform::copyFile(zipPath, deck));
    const std::string profile = folder_.file("lo-profile");
    const std::string command = "soffice -env:UserInstallation=file://" + profile +
                                " --headless --convert-to pdf --outdir '" + folder_.path() + "' '" + deck +
                                "' >/dev/null 2>&1";
    EXPECT_EQ(tessaly::testing::runCommand(command), 0);
    const std::string pdf = folder_.file("deck.pdf");
    ASSERT_GT(platform::fileSize(pdf), 0);
    // One page per slide (pdfinfo comes with the test tools).
    EXPECT_EQ(tessaly::testing::runCommand("pdfinfo '" + pdf + "' | grep -q '^Pages: *2$'"), 0);
}

}  // namespace
}  // namespace tessaly::pptx
