// Axial shadings through the PDF core into the image collector: the gradient picture, its box,
// direction and colours, its cut to the clip shape, its file names, and what other shadings and
// shading patterns produce.

#include <gtest/gtest.h>

#include <string>

#include "extract/ShadeFill.h"
#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;
using testing::PdfBuilder;

// Builds small PDFs with axial shadings, renders them through the shared collector fixture, and
// checks the records left in the collector and the picture files they name. Content streams
// measure y from the bottom of the page while records measure it from the top, so the page height
// converts between the two. Pictures in these tests have one pixel per point, which lets pixel
// positions be worked out directly from the page coordinates. Records stay in the collector until
// cleared, so a test that renders more than once clears them in between.
constexpr double kPageHeight = 792;
constexpr double kPosition = 1e-3;
constexpr int kColourTolerance = 8;  // a pixel next to a gradient end is within a few steps of it

// Returns the shading dictionary as PDF source. Its function has exponent 1, so the colour changes
// linearly from c0 to c1 along the axis, and extend continues the end colours beyond it. Both
// colour arrays need as many numbers as the colour space has components: three for DeviceRGB, one
// for DeviceGray.
std::string axial(const std::string& coords, const std::string& colourSpace = "/DeviceRGB",
                  const std::string& c0 = "[1 0 0]", const std::string& c1 = "[0 0 1]",
                  const std::string& extend = "[true true]") {
    return "<< /ShadingType 2 /ColorSpace " + colourSpace + " /Coords " + coords +
           " /Function << /FunctionType 2 /Domain [0 1] /C0 " + c0 + " /C1 " + c1 + " /N 1 >> /Extend " + extend +
           " >>";
}

// Alpha is not compared; tests that care about transparency read it themselves. The where text
// tells which end of the gradient failed.
void expectColour(const Rgba& pixel, int r, int g, int b, const std::string& where) {
    EXPECT_NEAR(pixel.r, r, kColourTolerance) << where;
    EXPECT_NEAR(pixel.g, g, kColourTolerance) << where;
    EXPECT_NEAR(pixel.b, b, kColourTolerance) << where;
}

using AxialShadingTest = testing::ImageCollectorFixture;

// Coordinates in coords are page points with y going up, whereas the pixel positions count rows
// downwards from the top of the picture.
struct DirectionCase {
    const char* name;
    const char* coords;
    // Pixels (in the 200 x 100 picture) expected to show the start (red) and end (blue) colour.
    int startX, startY, endX, endY;
};

class GradientDirectionTest : public AxialShadingTest, public ::testing::WithParamInterface<DirectionCase> {};

// The same box is filled along four different axes, so only the pixels may differ between cases;
// the record must show the same place, with no rotation or flip.
TEST_P(GradientDirectionTest, RunsAlongTheShadingsAxis) {
    PdfBuilder pdf;
    pdf.addShading("Sh0", axial(GetParam().coords));
    pdf.addPage("q 100 100 200 100 re W n /Sh0 sh Q");
    render(pdf);
    // An assertion that stops the test, because the next line indexes the first record.
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& record = *collector.records()[0];
    EXPECT_EQ(record.kind, CKS_ImageInfo::kPicture);
    EXPECT_EQ(record.placed, 1);
    EXPECT_EQ(record.bitsPerComponent, 24);
    EXPECT_EQ(record.rotation, 0);
    EXPECT_EQ(record.flipV, 0);
    EXPECT_NEAR(record.x, 100, kPosition);
    // The box spans y 100 to 200 on the page, so its top edge lies 792 - 200 = 592 points below
    // the top of the page.
    EXPECT_NEAR(record.y, kPageHeight - 200, kPosition);
    EXPECT_NEAR(record.width, 200, kPosition);
    EXPECT_NEAR(record.height, 100, kPosition);
    EXPECT_EQ(record.filePath, temp.file("PdfImages/Page1/page1-shadefill-Image-000.png"));

    // A rectangular clip is covered by the box: no transparency.
    const ImageSurface picture = platform::loadImage(record.filePath);
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.format(), PixelFormat::Rgb24);
    ASSERT_EQ(picture.width(), 200);
    ASSERT_EQ(picture.height(), 100);
    const DirectionCase& c = GetParam();
    // For the upward axis from y 100 to 200, the start is the bottom row, 99. That pixel's centre
    // is half a point along a 100-point axis, about 1 level from pure red and well within the
    // tolerance.
    expectColour(picture.pixel(c.startX, c.startY), 255, 0, 0, "start");
    expectColour(picture.pixel(c.endX, c.endY), 0, 0, 255, "end");
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Axes, GradientDirectionTest,
    ::testing::Values(DirectionCase{"UpwardAxisStartsAtTheBottom", "[0 100 0 200]", 100, 99, 100, 0},
                      DirectionCase{"DownwardAxisStartsAtTheTop", "[0 200 0 100]", 100, 0, 100, 99},
                      DirectionCase{"HorizontalAxisStartsAtTheLeft", "[100 0 300 0]", 0, 50, 199, 50},
                      DirectionCase{"ObliqueAxisRunsCornerToCorner", "[100 100 300 200]", 0, 99, 199, 0}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

// A curved clip cannot be expressed by the box alone, so the picture needs an alpha channel, and
// the clip path itself must not turn up as a freeform.
TEST_F(AxialShadingTest, CurvedClipMakesThePictureTransparentOutside) {
    PdfBuilder pdf;
    pdf.addShading("Sh0", axial("[100 0 300 0]"));
    // A circle of radius 50 around (200, 150), written with four curves.
    pdf.addPage(
        "q 250 150 m 250 177.6 227.6 200 200 200 c 172.4 200 150 177.6 150 150 c "
        "150 122.4 172.4 100 200 100 c 227.6 100 250 122.4 250 150 c h W n /Sh0 sh Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& record = *collector.records()[0];
    // The circle reaches from x 150 to 250, a box 100 points wide; the tolerance of one point
    // leaves room for the curves' bounds.
    EXPECT_NEAR(record.width, 100, 1);
    const ImageSurface picture = platform::loadImage(record.filePath);
    ASSERT_TRUE(picture.valid());
    ASSERT_EQ(picture.format(), PixelFormat::Argb32);
    EXPECT_EQ(picture.pixel(1, 1).a, 0);      // corner of the box, outside the circle
    EXPECT_EQ(picture.pixel(50, 50).a, 255);  // centre
    EXPECT_EQ(recordsOfKind(CKS_ImageInfo::kFreeform).size(), 0u);
}

TEST_F(AxialShadingTest, ShadeFillFilesAreCountedPerPage) {
    PdfBuilder pdf;
    // The axis ends at x 100, so the second box on page 4, from x 200 to 300, gets its colour only
    // because the shading is extended.
    pdf.addShading("Sh0", axial("[0 0 100 0]"));
    const std::string twoShadings = "q 10 10 100 100 re W n /Sh0 sh Q q 200 10 100 100 re W n /Sh0 sh Q";
    for (int page = 1; page <= 5; ++page) pdf.addPage(page == 4 ? twoShadings : "q 10 10 100 100 re W n /Sh0 sh Q");
    // Only page 4 is rendered, and its two shadings must be numbered 000 and 001 even though pages
    // 1 to 3 have shadings as well.
    render(pdf, 4);
    ASSERT_EQ(collector.records().size(), 2u);
    EXPECT_EQ(collector.records()[1]->filePath, temp.file("PdfImages/Page4/page4-shadefill-Image-001.png"));
    EXPECT_EQ(collector.records()[1]->pageNumber, 4);
    // Drops page 4's records so that page 5's single record is at index 0; the file number must
    // start again at 000.
    collector.clearRecords();
    renderPage(5);
    ASSERT_EQ(collector.records().size(), 1u);
    EXPECT_EQ(collector.records()[0]->filePath, temp.file("PdfImages/Page5/page5-shadefill-Image-000.png"));
    EXPECT_EQ(collector.imageCounter(), 0);  // shade fills do not use the image counter
}

TEST_F(AxialShadingTest, PathFilledWithAShadingPatternGivesThePictureOnly) {
    PdfBuilder pdf;
    const int pattern = pdf.addObject("<< /PatternType 2 /Shading " + axial("[100 0 300 0]") + " >>");
    pdf.addPattern("P0", pattern);
    // The rectangle is filled with the pattern, then "0 g" returns to a plain black fill for the
    // triangle. If the rectangle's path were left over, the triangle would have more than its
    // three elements: one move and two lines.
    pdf.addPage("/Pattern cs /P0 scn 100 100 200 100 re f 0 g 10 10 m 50 10 l 30 40 l h f");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 2u);
    const CKS_ImageInfo& picture = *collector.records()[0];
    EXPECT_EQ(picture.kind, CKS_ImageInfo::kPicture);
    EXPECT_NEAR(picture.x, 100, kPosition);
    EXPECT_NEAR(picture.width, 200, kPosition);
    // The next freeform holds its own path only.
    const CKS_ImageInfo& triangle = *collector.records()[1];
    EXPECT_EQ(triangle.kind, CKS_ImageInfo::kFreeform);
    EXPECT_EQ(triangle.elements.size(), 3u);
}

// A stroked path stays an outline with one colour, so the gradient is reduced to its midpoint:
// halfway from red to blue is 127.5 in both red and blue, hence 128 with a tolerance of 2.
TEST_F(AxialShadingTest, StrokeWithAShadingPatternIsAnOutlineInTheMiddleColour) {
    PdfBuilder pdf;
    const int pattern = pdf.addObject("<< /PatternType 2 /Shading " + axial("[100 0 300 0]") + " >>");
    pdf.addPattern("P0", pattern);
    pdf.addPage("/Pattern CS /P0 SCN 4 w 100 100 m 300 100 l S");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& outline = *collector.records()[0];
    EXPECT_EQ(outline.kind, CKS_ImageInfo::kFreeform);
    EXPECT_EQ(outline.stroked, 1);
    EXPECT_NEAR(outline.strokeRGB[0], 128, 2);
    EXPECT_NEAR(outline.strokeRGB[2], 128, 2);
}

TEST_F(AxialShadingTest, GreyShadingGivesTheCoresColours) {
    PdfBuilder pdf;
    pdf.addShading("Sh0", axial("[100 0 300 0]", "/DeviceGray", "[0.2]", "[0.8]"));
    pdf.addPage("q 100 100 200 100 re W n /Sh0 sh Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const ImageSurface picture = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(picture.valid());
    // Grey 0.2 is 0.2 x 255 = 51 and 0.8 is 204, equal in all three channels.
    expectColour(picture.pixel(0, 50), 51, 51, 51, "start");
    expectColour(picture.pixel(199, 50), 204, 204, 204, "end");
}

TEST_F(AxialShadingTest, UnextendedShadingLeavesTheRestOfTheBoxTransparent) {
    PdfBuilder pdf;
    // The axis covers x 150 to 250 of a box from 100 to 300. Pixel column 10 is near x 110, before
    // the axis, column 100 is in its middle, and column 190 is near x 290, past its end.
    pdf.addShading("Sh0", axial("[150 0 250 0]", "/DeviceRGB", "[1 0 0]", "[0 0 1]", "[false false]"));
    pdf.addPage("q 100 100 200 100 re W n /Sh0 sh Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const ImageSurface picture = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.pixel(10, 50).a, 0);
    EXPECT_EQ(picture.pixel(100, 50).a, 255);
    EXPECT_EQ(picture.pixel(190, 50).a, 0);
}

// A box half a point wide or high, or an axis only 0.001 points long, must leave no record at all,
// not even an empty one.
TEST_F(AxialShadingTest, NoPictureForThinBoxesOrPointAxes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {axial("[100 0 300 0]"), "q 100 100 0.5 100 re W n /Sh0 sh Q"},
        {axial("[100 0 300 0]"), "q 100 100 200 0.5 re W n /Sh0 sh Q"},
        {axial("[100 100 100.001 100]"), "q 100 100 200 100 re W n /Sh0 sh Q"},
    };
    for (const auto& [shading, content] : cases) {
        PdfBuilder pdf;
        pdf.addShading("Sh0", shading);
        pdf.addPage(content);
        render(pdf);
        EXPECT_TRUE(collector.records().empty()) << content;
        // The collector is shared by all the cases, so a record left by a failing case would
        // otherwise make the following ones fail too.
        collector.clearRecords();
    }
}

}  // namespace
}  // namespace tessaly
