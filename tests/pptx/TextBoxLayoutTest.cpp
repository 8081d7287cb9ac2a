#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pptx/TextBoxLayout.h"

namespace tessaly::pptx {
namespace {

std::vector<double> sizesOf(const std::vector<PageLine>& lines) {
    std::vector<double> sizes;
    for (const PageLine& line : lines) sizes.push_back(line.largestFontSize);
    return sizes;
}

// Every baseline a viewer draws lies within half a point of the page's.
void expectBaselinesInPlace(double boxTop, const std::vector<PageLine>& lines, double tolerance = 0.5) {
    const std::vector<ParagraphSpacing> spacings = placeParagraphs(boxTop, lines);
    ASSERT_EQ(spacings.size(), lines.size());
    const std::vector<double> drawn = viewerBaselines(boxTop, spacings, sizesOf(lines));
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_NEAR(drawn[k], lines[k].baseline, tolerance) << "line " << k;
        EXPECT_GE(spacings[k].spaceBefore, 0) << "line " << k;
        EXPECT_GE(spacings[k].lineSpacing, 0) << "line " << k;
    }
}

TEST(TextBoxLayout, ThirtyLinesThatWholePointsWouldLetDriftStayOnTheirBaselines) {
    // 10-point text 13.8 points apart: whole points (10 + 3) lose 0.8 point a line, 23 points
    // after thirty lines.
    std::vector<PageLine> lines;
    for (int k = 0; k < 30; ++k) lines.push_back({100 + 9.42 + 13.8 * k, 11.17, 10});
    expectBaselinesInPlace(100, lines, 0.01);
    const std::vector<ParagraphSpacing> spacings = placeParagraphs(100, lines);
    EXPECT_EQ(spacings[1].lineSpacing, 1117);  // the line keeps its own height, in hundredths
    EXPECT_EQ(spacings[1].spaceBefore, 263);   // 13.80 - 11.17
    EXPECT_EQ(spacings[0].spaceBefore, 0);     // viewers ignore it on the first paragraph
}

TEST(TextBoxLayout, LinesOfMixedSizesGapsAndOverlapsLandInPlace) {
    const std::vector<PageLine> lines = {
        {120.5, 22, 20},                        // a heading
        {140.25, 11.5, 10},                     // body text right under it
        {152.9, 11.5, 10},  {158.0, 11.5, 10},  // closer than its own height: the line box shrinks
        {230.7, 11.5, 10},                      // after a figure
        {243.3, 13, 10},                        // a line with a larger inline formula
        {250.1, 6, 6},                          // small print tucked under it
    };
    expectBaselinesInPlace(100.3, lines);
    const std::vector<ParagraphSpacing> spacings = placeParagraphs(100.3, lines);
    EXPECT_EQ(spacings[3].spaceBefore, 0);
    EXPECT_LT(spacings[3].lineSpacing, 1150);
}

TEST(TextBoxLayout, LineOnTheBaselineOfTheOneBeforeStaysVisible) {
    // Two lines of one column that the page sets side by side on one baseline: the second cannot
    // go back up, and a line box shorter than its descent would not be drawn at all.
    const std::vector<PageLine> lines = {{110, 12, 10}, {110, 12, 10}};
    const std::vector<ParagraphSpacing> spacings = placeParagraphs(100, lines);
    EXPECT_EQ(spacings[1].spaceBefore, 0);
    EXPECT_EQ(spacings[1].lineSpacing, 250);
    const std::vector<double> drawn = viewerBaselines(100, spacings, {10, 10});
    EXPECT_NEAR(drawn[1], 112.5, 0.01);  // the first line box ends 2 points below, plus 0.05 em
}

TEST(TextBoxLayout, SpacingStaysInsideTheSchemaRange) {
    // A second line 3000 points below the first cannot be reached by 1584 points of space before.
    const std::vector<PageLine> lines = {{110, 12, 10}, {3110, 12, 10}};
    const std::vector<ParagraphSpacing> spacings = placeParagraphs(100, lines);
    EXPECT_EQ(spacings[1].spaceBefore, 158400);
    // Geometry that is not a number is treated as zero rather than written.
    const std::vector<ParagraphSpacing> odd =
        placeParagraphs(std::numeric_limits<double>::quiet_NaN(), {{std::numeric_limits<double>::infinity(), -5, 10}});
    EXPECT_GE(odd[0].lineSpacing, 0);
    EXPECT_LE(odd[0].lineSpacing, 158400);
}

TEST(TextBoxLayout, CharacterSpacingSpreadsTheDifferenceOverTheCharacters) {
    struct Case {
        const char* name;
        double natural;
        int characters;
        double page;
        double size;
        std::optional<int> spacing;
    };
    const Case cases[] = {
        {"equal widths", 100, 20, 100, 10, std::nullopt},
        {"within one percent", 100, 20, 100.9, 10, std::nullopt},
        {"page wider", 100, 20, 110, 10, 50},  // 10 points over 20 characters
        {"page narrower", 100, 20, 93, 10, -35},
        {"expansion capped at half an em", 100, 10, 300, 10, 500},
        {"condensation capped at a fifth of an em", 100, 10, 20, 10, -200},
        {"no characters", 100, 0, 110, 10, std::nullopt},
        {"no page width", 100, 20, 0, 10, std::nullopt},
        {"width not a number", std::numeric_limits<double>::quiet_NaN(), 20, 110, 10, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedCharacterSpacing(c.natural, c.characters, c.page, c.size), c.spacing) << c.name;
}

TEST(TextBoxLayout, BoxFrameReachesPastTheTextButNotPastThePage) {
    struct Case {
        const char* name;
        double left, right, pageWidth, neededRight;
        double width;
        bool noWrap;
    };
    const Case cases[] = {
        {"room for the whole slack", 72, 300, 612, 300, 278, false},
        {"slack cut at the page edge", 72, 590, 612, 590, 540, false},
        {"too little room keeps the lines whole instead", 72, 611, 612, 611, 539, true},
        {"unknown widths that the slack covers", 72, 300, 612, 340, 278, false},
        {"unknown widths beyond the slack", 72, 560, 612, 620, 488, true},
        {"page size unknown", 72, 300, 0, 300, 278, false},
        {"text past the page edge", 72, 700, 612, 700, 540, true},
    };
    for (const Case& c : cases) {
        const TextBoxFrame frame = textBoxFrame(c.left, c.right, c.pageWidth, c.neededRight);
        EXPECT_DOUBLE_EQ(frame.x, c.left) << c.name;
        EXPECT_DOUBLE_EQ(frame.width, c.width) << c.name;
        EXPECT_EQ(frame.noWrap, c.noWrap) << c.name;
    }
    EXPECT_DOUBLE_EQ(textBoxHeight(100, 120, 792), 25);
    EXPECT_DOUBLE_EQ(textBoxHeight(770, 790, 792), 22);  // cut at the bottom edge
    EXPECT_DOUBLE_EQ(textBoxHeight(780, 800, 792), 20);  // never below the lines' own height
}

}  // namespace
}  // namespace tessaly::pptx
