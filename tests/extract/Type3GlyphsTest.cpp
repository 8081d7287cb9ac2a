// Type 3 glyphs that carry no text (hatching set as characters) through the image collector: the
// bitmap glyphs of consecutive strings become one picture, each glyph cut to its clip's box, in
// their place in the drawing order; glyphs that carry text are left to the text collector. And the
// canvas that gathers them, on hand-made glyphs.

#include <gtest/gtest.h>

#include <string>

#include "extract/GlyphCanvas.h"
#include "platform/ImageFiles.h"
#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;
using testing::PdfBuilder;

using Type3GlyphsTest = testing::ImageCollectorFixture;

// A Type 3 font "F3" of one glyph, code 0 named `glyphName`: an 8 x 8 image mask of vertical
// stripes (columns 0, 2, 4, 6 painted) filling the glyph's unit square.
void addStripeFont(PdfBuilder& pdf, const std::string& glyphName) {
    const std::string glyph =
        std::string("1 0 0 0 1 1 d1 BI /W 8 /H 8 /BPC 1 /IM true ID ") + std::string(8, '\x55') + " EI";
    const int proc = pdf.addStream("<< >>", glyph);
    const int font = pdf.addObject(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
        "/CharProcs << /" +
        glyphName + " " + std::to_string(proc) + " 0 R >> /Encoding << /Type /Encoding /Differences [0 /" + glyphName +
        "] >> /FirstChar 0 /LastChar 0 /Widths [1] /Resources << >> >>");
    pdf.addFontObject("F3", font);
}

// Two text objects of glyphs 10 points square along y = 700 to 710, from x = 100 to 160; the
// second is clipped to x < 150. Then a rectangle.
const char* kHatchedPage =
    "0 0 1 rg BT /F3 10 Tf 100 700 Td <000000> Tj ET "
    "q 0 0 150 792 re W n BT /F3 10 Tf 130 700 Td <000000> Tj ET Q "
    "1 0 0 rg 300 300 10 10 re f";

TEST_F(Type3GlyphsTest, GlyphsWithoutTextBecomeOnePictureCutToTheirClipsAndInOrder) {
    PdfBuilder pdf;
    addStripeFont(pdf, "i0");
    pdf.addPage(kHatchedPage);
    render(pdf);

    ASSERT_EQ(collector.records().size(), 2u);
    const CKS_ImageInfo& picture = *collector.records()[0];
    EXPECT_EQ(picture.kind, CKS_ImageInfo::kPicture);
    EXPECT_EQ(collector.records()[1]->kind, CKS_ImageInfo::kFreeform);  // drawn after: stays after
    // From the first glyph to the clip's edge, on the device (y down).
    EXPECT_NEAR(picture.x, 100, 1e-3);
    EXPECT_NEAR(picture.width, 50, 1e-3);
    EXPECT_NEAR(picture.y, 792 - 710, 1e-3);
    EXPECT_NEAR(picture.height, 10, 1e-3);

    const ImageSurface pixels = platform::loadImage(picture.filePath);
    ASSERT_TRUE(pixels.valid());
    const double perPoint = pixels.width() / 50.0;
    const auto at = [&](double x, double y) {  // a point of the picture's box, in points
        return pixels.pixel(static_cast<int>(x * perPoint), static_cast<int>(y * perPoint));
    };
    // Stripes 1.25 pt wide: painted in the text's blue, then clear.
    EXPECT_EQ(at(0.6, 5).a, 255);
    EXPECT_EQ(at(0.6, 5).b, 255);
    EXPECT_EQ(at(0.6, 5).r, 0);
    EXPECT_EQ(at(1.9, 5).a, 0);
    EXPECT_EQ(at(45.6, 5).a, 255);  // inside the second object, left of its clip
}

TEST_F(Type3GlyphsTest, GlyphsThatCarryTextAreLeftToTheText) {
    PdfBuilder pdf;
    addStripeFont(pdf, "a");  // a standard name: the glyph is the letter a
    pdf.addPage(kHatchedPage);
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    EXPECT_EQ(collector.records()[0]->kind, CKS_ImageInfo::kFreeform);
}

TEST(GlyphCanvas, GlyphsAreDrawnWhereTheirMatrixPutsThemAndOnlyInsideTheirClip) {
    const auto solid = [](int width, int height) {
        ImageSurface glyph(PixelFormat::Argb32, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                glyph.setPixel(x, y, Rgba{0, 0, 0, static_cast<std::uint8_t>(x == 0 ? 0 : 255)});
        glyph.markDirty();
        return glyph;
    };
    GlyphCanvas canvas;
    EXPECT_TRUE(canvas.empty());
    // A 10 x 4 point glyph at (20, 30) on the device, upside down as the page draws images.
    canvas.add(solid(10, 4), {10, 0, 0, -4, 20, 34}, {0, 0, 1000, 1000});
    // One at (35, 30), of which only x < 40 shows.
    canvas.add(solid(10, 4), {10, 0, 0, -4, 35, 34}, {0, 0, 40, 1000});
    // One entirely outside its clip: it adds nothing, not even to the box.
    canvas.add(solid(10, 4), {10, 0, 0, -4, 100, 34}, {0, 0, 50, 1000});
    EXPECT_EQ(canvas.bytes(), 3u * 10 * 4 * 4);
    const ShadeBox box = canvas.box();
    EXPECT_DOUBLE_EQ(box.x, 20);
    EXPECT_DOUBLE_EQ(box.y, 30);
    EXPECT_DOUBLE_EQ(box.width, 20);
    EXPECT_DOUBLE_EQ(box.height, 4);

    const ImageSurface picture = canvas.render(box, 2);
    ASSERT_EQ(picture.width(), 40);
    ASSERT_EQ(picture.height(), 8);
    EXPECT_EQ(picture.pixel(0, 4).a, 0);     // the first glyph's clear first column
    EXPECT_EQ(picture.pixel(5, 4).a, 255);   // the first glyph
    EXPECT_EQ(picture.pixel(35, 4).a, 255);  // the second, left of its clip
    EXPECT_EQ(picture.pixel(39, 4).a, 255);
    canvas.clear();
    EXPECT_TRUE(canvas.empty());
    EXPECT_EQ(canvas.bytes(), 0u);
}

}  // namespace
}  // namespace tessaly
