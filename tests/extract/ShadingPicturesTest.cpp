// Shadings other than axial ones and tiling patterns through the PDF core into the image
// collector: each becomes one picture cut to its clip, never a pile of small shapes; and the
// gradient stops, clip outlines and placed-picture cache behind every picture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "extract/ClipPaths.h"
#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using platform::ImageSurface;
using platform::Rgba;
using testing::PdfBuilder;

constexpr double kPageHeight = 792;
constexpr double kPosition = 1e-3;
constexpr int kColourTolerance = 8;

void expectColour(const Rgba& pixel, int r, int g, int b, const std::string& where) {
    EXPECT_NEAR(pixel.r, r, kColourTolerance) << where;
    EXPECT_NEAR(pixel.g, g, kColourTolerance) << where;
    EXPECT_NEAR(pixel.b, b, kColourTolerance) << where;
}

std::string redToBlue(const std::string& domain = "[0 1]") {
    return "/Function << /FunctionType 2 /Domain " + domain + " /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";
}

// Big-endian bytes of a mesh stream.
void put16(std::string& out, double value, double range) {
    const auto v = static_cast<unsigned>(std::lround(value / range * 65535));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xff));
}
void putRgb(std::string& out, int r, int g, int b) {
    out.push_back(static_cast<char>(r));
    out.push_back(static_cast<char>(g));
    out.push_back(static_cast<char>(b));
}
constexpr double kRange = 1000;  // mesh coordinates are decoded over 0..1000 points
const std::string kMeshDecode =
    " /Decode [0 1000 0 1000 0 1 0 1 0 1] /ColorSpace /DeviceRGB"
    " /BitsPerCoordinate 16 /BitsPerComponent 8";

// The square 100..300 x 100..300 as a patch (straight sides); 12 boundary points from (100, 100)
// round the square, then 4 inner points for a tensor patch.
std::string squarePatch(bool tensor, int r, int g, int b) {
    std::string data(1, '\0');  // flag 0: a new patch
    const double pts[12][2] = {{100, 100}, {100, 167}, {100, 233}, {100, 300}, {167, 300}, {233, 300},
                               {300, 300}, {300, 233}, {300, 167}, {300, 100}, {233, 100}, {167, 100}};
    for (const auto& p : pts) {
        put16(data, p[0], kRange);
        put16(data, p[1], kRange);
    }
    if (tensor) {
        const double inner[4][2] = {{167, 167}, {167, 233}, {233, 233}, {233, 167}};
        for (const auto& p : inner) {
            put16(data, p[0], kRange);
            put16(data, p[1], kRange);
        }
    }
    for (int i = 0; i < 4; ++i) putRgb(data, r, g, b);
    return data;
}

using ShadingPicturesTest = testing::ImageCollectorFixture;

TEST_F(ShadingPicturesTest, RadialShadingIsAPictureOfItsClipWithItsCirclesAndExtends) {
    PdfBuilder pdf;
    pdf.addShading("Sh0", "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [200 150 0 200 150 50] " + redToBlue() +
                              " /Extend [false false] >>");
    // A triangle clip around the circle.
    pdf.addPage("q 100 100 m 300 100 l 200 200 l h W n /Sh0 sh Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& record = *collector.records()[0];
    EXPECT_EQ(record.kind, CKS_ImageInfo::kPicture);
    EXPECT_EQ(record.placed, 1);
    EXPECT_NEAR(record.x, 100, kPosition);
    EXPECT_NEAR(record.y, kPageHeight - 200, kPosition);
    EXPECT_NEAR(record.width, 200, kPosition);
    EXPECT_NEAR(record.height, 100, kPosition);
    const ImageSurface picture = platform::loadImage(record.filePath);
    ASSERT_TRUE(picture.valid());
    // Centre of the circles (device 200, 642): the start colour; 40 points out: mostly the end.
    expectColour(picture.pixel(100, 50), 255, 0, 0, "centre");
    expectColour(picture.pixel(140, 50), 51, 0, 204, "four fifths out");
    EXPECT_EQ(picture.pixel(140, 50).a, 255);
    // Inside the triangle but beyond the outer circle (page point 130, 105): not extended, so
    // nothing.
    EXPECT_EQ(picture.pixel(30, 95).a, 0);
    // Inside the circle but outside the triangle: cut away.
    EXPECT_EQ(picture.pixel(55, 30).a, 0);
}

struct MeshCase {
    const char* name;
    int shadingType;
    // Builds the shading (or pattern) into the document and returns the page content.
    std::string (*build)(PdfBuilder&);
    int pointX, pointY;  // a point of the 200 x 200 point box expected to show the colour
    int r, g, b;
    int pixelsPerPoint;  // of the picture: tiling patterns are drawn finer than shadings
};

// The pixel of `picture` at the middle of the point (x, y) of its box.
Rgba pixelAtPoint(const ImageSurface& picture, int pixelsPerPoint, int x, int y) {
    return picture.pixel(static_cast<int>((x + 0.5) * pixelsPerPoint), static_cast<int>((y + 0.5) * pixelsPerPoint));
}

std::string functionShading(PdfBuilder& pdf) {
    const std::string calculator = "{ pop pop 0 1 0 }";
    const int function = pdf.addStream("<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] >>", calculator);
    pdf.addShading("Sh0",
                   "<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [200 0 0 200 100 100] "
                   "/Function " +
                       std::to_string(function) + " 0 R >>");
    return "q 100 100 200 200 re W n /Sh0 sh Q";
}

std::string freeFormMesh(PdfBuilder& pdf) {
    std::string data;
    const double pts[6][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 100}, {300, 300}, {100, 300}};
    for (const auto& p : pts) {
        data.push_back('\0');
        put16(data, p[0], kRange);
        put16(data, p[1], kRange);
        putRgb(data, 0, 0, 255);
    }
    const int shading = pdf.addStream("<< /ShadingType 4 /BitsPerFlag 8" + kMeshDecode + " >>", data);
    const int pattern = pdf.addObject("<< /PatternType 2 /Shading " + std::to_string(shading) + " 0 R >>");
    pdf.addPattern("P0", pattern);
    return "/Pattern cs /P0 scn 100 100 200 200 re f";
}

std::string latticeMesh(PdfBuilder& pdf) {
    std::string data;
    const double pts[4][2] = {{100, 100}, {300, 100}, {100, 300}, {300, 300}};
    for (const auto& p : pts) {
        put16(data, p[0], kRange);
        put16(data, p[1], kRange);
        putRgb(data, 255, 255, 0);
    }
    const int shading = pdf.addStream("<< /ShadingType 5 /VerticesPerRow 2" + kMeshDecode + " >>", data);
    pdf.addShading("Sh0", std::to_string(shading) + " 0 R");
    return "q 100 100 200 200 re W n /Sh0 sh Q";
}

std::string coonsMesh(PdfBuilder& pdf) {
    const int shading =
        pdf.addStream("<< /ShadingType 6 /BitsPerFlag 8" + kMeshDecode + " >>", squarePatch(false, 255, 0, 255));
    pdf.addShading("Sh0", std::to_string(shading) + " 0 R");
    return "q 100 100 200 200 re W n /Sh0 sh Q";
}

std::string tensorMesh(PdfBuilder& pdf) {
    const int shading =
        pdf.addStream("<< /ShadingType 7 /BitsPerFlag 8" + kMeshDecode + " >>", squarePatch(true, 0, 255, 255));
    pdf.addShading("Sh0", std::to_string(shading) + " 0 R");
    return "q 100 100 200 200 re W n /Sh0 sh Q";
}

std::string colouredTiling(PdfBuilder& pdf) {
    // A 10-point cell with a red 5-point square in its lower left corner.
    const int pattern = pdf.addStream(
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
        "/XStep 10 /YStep 10 /Resources << >> >>",
        "1 0 0 rg 0 0 5 5 re f");
    pdf.addPattern("P0", pattern);
    return "/Pattern cs /P0 scn 100 100 200 200 re f";
}

std::string uncolouredTiling(PdfBuilder& pdf) {
    const int pattern = pdf.addStream(
        "<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] "
        "/XStep 10 /YStep 10 /Resources << >> >>",
        "0 0 5 5 re f");
    pdf.addPattern("P0", pattern);
    pdf.addColorSpace("Cs0", "[/Pattern /DeviceRGB]");
    return "/Cs0 cs 0 0.5 0 /P0 scn 100 100 200 200 re f";
}

class MeshPictureTest : public ShadingPicturesTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshPictureTest, BecomesOnePictureOfTheFilledArea) {
    const MeshCase& c = GetParam();
    PdfBuilder pdf;
    pdf.addPage(c.build(pdf));
    render(pdf);
    EXPECT_TRUE(collector.leftOutObjects().empty());
    ASSERT_EQ(collector.records().size(), 1u) << "one picture, no small shapes";
    const CKS_ImageInfo& record = *collector.records()[0];
    EXPECT_EQ(record.kind, CKS_ImageInfo::kPicture);
    EXPECT_NEAR(record.x, 100, kPosition);
    EXPECT_NEAR(record.y, kPageHeight - 300, kPosition);
    EXPECT_NEAR(record.width, 200, kPosition);
    EXPECT_NEAR(record.height, 200, kPosition);
    const ImageSurface picture = platform::loadImage(record.filePath);
    ASSERT_TRUE(picture.valid());
    ASSERT_EQ(picture.width(), 200 * c.pixelsPerPoint);
    const Rgba pixel = pixelAtPoint(picture, c.pixelsPerPoint, c.pointX, c.pointY);
    EXPECT_EQ(pixel.a, 255);
    expectColour(pixel, c.r, c.g, c.b, c.name);
}

INSTANTIATE_TEST_SUITE_P(Types, MeshPictureTest,
                         ::testing::Values(MeshCase{"FunctionBased", 1, functionShading, 100, 100, 0, 255, 0, 1},
                                           MeshCase{"FreeFormTriangles", 4, freeFormMesh, 100, 100, 0, 0, 255, 1},
                                           MeshCase{"LatticeTriangles", 5, latticeMesh, 100, 100, 255, 255, 0, 1},
                                           MeshCase{"CoonsPatches", 6, coonsMesh, 100, 100, 255, 0, 255, 1},
                                           MeshCase{"TensorPatches", 7, tensorMesh, 100, 100, 0, 255, 255, 1},
                                           // Device (102.5, 687.5) is pattern point (2.5, 104.5): inside a red square.
                                           MeshCase{"ColouredTilingPattern", 0, colouredTiling, 2, 195, 255, 0, 0, 3},
                                           MeshCase{"UncolouredTilingPattern", 0, uncolouredTiling, 2, 195, 0, 128, 0,
                                                    3}),
                         [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

TEST_F(ShadingPicturesTest, TilingPatternLeavesTheCellsGapsTransparent) {
    PdfBuilder pdf;
    pdf.addPage(colouredTiling(pdf));
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const ImageSurface picture = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(picture.valid());
    // Device (107.5, 682.5) is pattern point (7.5, 109.5): the empty part of the cell.
    constexpr int kPatternPixelsPerPoint = 3;
    EXPECT_EQ(pixelAtPoint(picture, kPatternPixelsPerPoint, 7, 190).a, 0);
    EXPECT_EQ(pixelAtPoint(picture, kPatternPixelsPerPoint, 12, 195).a, 255);  // the next cell's square
}

TEST_F(ShadingPicturesTest, ShadingOperatorIgnoresTheBackground) {
    PdfBuilder pdf;
    pdf.addShading("Sh0", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [150 0 250 0] " + redToBlue() +
                              " /Extend [false false] /Background [0 1 0] >>");
    pdf.addPage("q 100 100 200 100 re W n /Sh0 sh Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u) << "the gradient picture alone";
    const ImageSurface picture = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.pixel(10, 50).a, 0);  // outside the unextended axis: nothing, not green
}

TEST_F(ShadingPicturesTest, NarrowDomainPutsItsEndColoursAtTheAxisEnds) {
    PdfBuilder pdf;
    // The shading uses the middle half of a red-to-blue function, along x = 150 .. 250 of a
    // 100 .. 300 clip, extended both ways.
    pdf.addShading("Sh0", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [150 0 250 0] /Domain [0.25 0.75] " +
                              redToBlue() + " /Extend [true true] >>");
    pdf.addPage("q 100 100 200 100 re W n /Sh0 sh Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const ImageSurface picture = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(picture.valid());
    struct Probe {
        int x;
        int r, b;
    };
    // Padded with f(0.25) before the axis, f(0.25) at its start, f(0.5) in its middle, f(0.75)
    // at its end and after.
    for (const Probe& p :
         {Probe{5, 191, 64}, Probe{50, 191, 64}, Probe{100, 128, 128}, Probe{149, 64, 191}, Probe{195, 64, 191}})
        expectColour(picture.pixel(p.x, 50), p.r, 0, p.b, "x = " + std::to_string(p.x));
}

TEST_F(ShadingPicturesTest, LongRoundClipIsSimplifiedNotCutToAWedge) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 2, 2, 8, "/DeviceRGB", std::string(12, '\x80'));
    // A circle of radius 80 around (200, 400) as a 500-point polygon.
    std::string clip;
    constexpr int kPoints = 500;
    for (int i = 0; i < kPoints; ++i) {
        const double angle = 2 * M_PI * i / kPoints;
        clip += std::to_string(200 + 80 * std::cos(angle)) + " " + std::to_string(400 + 80 * std::sin(angle)) +
                (i == 0 ? " m " : " l ");
    }
    pdf.addPage("q " + clip + "h W n 100 0 0 200 150 300 cm /Im0 Do Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& record = *collector.records()[0];
    const auto subpaths = clipSubpathsOf(record);
    ASSERT_EQ(subpaths.size(), 1u);
    EXPECT_LE(subpaths[0].size(), static_cast<size_t>(CKS_ImageInfo::kMaxClipPathPoints));
    EXPECT_GE(subpaths[0].size(), 16u);
    // Every point stays on the circle and the outline goes all the way round.
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (const PathPoint& p : subpaths[0]) {
        EXPECT_NEAR(std::hypot(p.x - 200, p.y - (kPageHeight - 400)), 80, 0.01);
        xMin = std::min<double>(xMin, p.x);
        xMax = std::max<double>(xMax, p.x);
        yMin = std::min<double>(yMin, p.y);
        yMax = std::max<double>(yMax, p.y);
    }
    EXPECT_NEAR(xMin, 120, 0.5);
    EXPECT_NEAR(xMax, 280, 0.5);
    EXPECT_NEAR(yMin, kPageHeight - 480, 0.5);
    EXPECT_NEAR(yMax, kPageHeight - 320, 0.5);
}

TEST_F(ShadingPicturesTest, SameImageUnderTwoClipBoxesGivesTwoCuts) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 4, 4, 8, "/DeviceRGB", testing::imageBytes(4, 4, 3, [](int x, int y) {
                     return std::array<int, 3>{x * 60, y * 60, 0};
                 }));
    const std::string image = "q 200 0 0 200 100 100 cm /Im0 Do Q ";
    // The clip is recorded for the first picture under it only; the pictures after it are cut by
    // the clip box alone.
    pdf.addPage("q 100 100 100 200 re W n " + image + image + image + "Q q 200 100 100 200 re W n " + image + image +
                "Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(collector.records()[i]->x, 100, 0.5) << i;
        EXPECT_NEAR(collector.records()[i]->width, 100, 0.5) << i;
    }
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_NEAR(collector.records()[i]->x, 200, 0.5) << i;
        EXPECT_NEAR(collector.records()[i]->width, 100, 0.5) << i;
    }
}

TEST_F(ShadingPicturesTest, EachFormIsADrawingOfItsOwn) {
    PdfBuilder pdf;
    const int form = pdf.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] >>",
                                   "10 10 5 5 re f 20 10 5 5 re f 30 10 5 5 re S");
    pdf.addXObject("Fm0", form);
    pdf.addXObject("Fm1", form);
    pdf.addPage(
        "/Fm0 Do /Fm1 Do 1 0 0 rg 100 100 5 5 re f q 50 50 400 400 re W n 0 0 1 rg 60 60 5 5 re f 70 60 5 5 re S Q "
        "200 200 5 5 re f");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 10u);
    std::vector<int> drawings;
    for (const CKS_ImageInfo* record : collector.records()) drawings.push_back(record->drawing);
    EXPECT_NE(drawings[0], 0);
    EXPECT_EQ(drawings[1], drawings[0]);
    EXPECT_EQ(drawings[2], drawings[0]);
    EXPECT_NE(drawings[3], 0);
    EXPECT_NE(drawings[3], drawings[0]) << "a second form is a second drawing";
    EXPECT_EQ(drawings[5], drawings[3]);
    drawings.erase(drawings.begin(), drawings.begin() + 3);
    // Outside the form, clipped or not: no drawing, so same-look paths still join.
    for (size_t i = 3; i < drawings.size(); ++i) EXPECT_EQ(drawings[i], 0) << i;
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

TEST_F(ShadingPicturesTest, PatternFillPaintsTheBackgroundInThePathsShape) {
    PdfBuilder pdf;
    const int pattern = pdf.addObject(
        "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
        "/Coords [150 0 250 0] " +
        redToBlue() + " /Extend [false false] /Background [0 1 0] >> >>");
    pdf.addPattern("P0", pattern);
    pdf.addPage("/Pattern cs /P0 scn 100 100 m 300 100 l 200 200 l h f");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 2u);
    const CKS_ImageInfo& background = *collector.records()[0];
    ASSERT_EQ(background.kind, CKS_ImageInfo::kFreeform);
    EXPECT_EQ(background.fillRGB, (std::array<std::uint8_t, 3>{0, 255, 0}));
    int kept = 0;
    for (const PathElement& element : background.elements) kept += element.dropped ? 0 : 1;
    EXPECT_EQ(kept, 3) << "the triangle, not its bounding rectangle";
    EXPECT_EQ(collector.records()[1]->kind, CKS_ImageInfo::kPicture);
}

// A rectangle filled under an inner clip and then a larger outer clip path matches the clip box
// (the intersection) but not the last clip path: it stays the rectangle it is.
TEST_F(ShadingPicturesTest, ARectangleUnderALargerLastClipKeepsItsOwnShape) {
    PdfBuilder pdf;
    pdf.addPage("q 100 100 50 40 re W n 0 0 612 792 re W n 0.9 0.9 0.9 rg 100 100 50 40 re f Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& fill = *collector.records()[0];
    ASSERT_EQ(fill.kind, CKS_ImageInfo::kFreeform);
    float xMin = 1e9f, xMax = -1e9f;
    for (const PathElement& element : fill.elements) {
        if (element.dropped) continue;
        xMin = std::min(xMin, element.points[0].x);
        xMax = std::max(xMax, element.points[0].x);
    }
    EXPECT_NEAR(xMin, 100, 0.5);
    EXPECT_NEAR(xMax, 150, 0.5) << "the rectangle, not the page-sized clip path";
}

}  // namespace
}  // namespace tessaly
