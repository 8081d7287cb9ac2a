// The page preview: MuPDF renders page 1 at one pixel per point (rotation, passwords, failures), and
// the picture is fitted and centred in the preview frame.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/app/model/TestPdfs.h"
#include "app/PagePreview.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace {

using namespace tessaly::testing;
using tessaly::ui::Image;
using tessaly::ui::Rect;

// The colour of one pixel as 0xRRGGBB (the preview is opaque).
std::uint32_t pixel(const Image& image, int x, int y) {
    cairo_surface_t* surface = image.surface();
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing may be
    // missing from it.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels; the
    // mask drops the top byte, leaving the colour alone.
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

TEST(PagePreview, RendersPageOneAtOnePixelPerPointOnWhite) {
    TempFolder temp;
    PdfBuilder builder;
    builder.addPage("1 0 0 rg 0 0 100 100 re f", 200, 100);  // red left half, the rest blank
    // A blue second page makes a wrong page choice visible: the red and white checks below would
    // both fail on it.
    builder.addPage("0 0 1 rg 0 0 200 100 re f", 200, 100);
    const std::string path = temp.file("two.pdf");
    ASSERT_TRUE(builder.writeTo(path));

    const Image preview = renderPreviewPage(path, "");
    ASSERT_FALSE(preview.empty());
    EXPECT_EQ(preview.width(), 200);
    EXPECT_EQ(preview.height(), 100);
    EXPECT_EQ(pixel(preview, 50, 50), 0xFF0000u);
    // x = 150 lies in the half the page never paints, so white here proves that the background is
    // filled in.
    EXPECT_EQ(pixel(preview, 150, 50), 0xFFFFFFu);
}

TEST(PagePreview, ARotatedPageIsRenderedUpright) {
    TempFolder temp;
    PdfBuilder builder;
    builder.addPage("0 1 0 rg 0 0 100 100 re f", 200, 100);
    // The first argument is the page index, counted from 0. A quarter turn swaps the sides, so the
    // 200 x 100 page must come out as 100 x 200.
    builder.setRotate(0, 90);
    const std::string path = temp.file("rotated.pdf");
    ASSERT_TRUE(builder.writeTo(path));
    const Image preview = renderPreviewPage(path, "");
    ASSERT_FALSE(preview.empty());
    EXPECT_EQ(preview.width(), 100);
    EXPECT_EQ(preview.height(), 200);
}

TEST(PagePreview, AnEncryptedDocumentNeedsItsPassword) {
    TempFolder temp;
    const std::string plain = temp.file("plain.pdf"), locked = temp.file("locked.pdf");
    ASSERT_TRUE(writeTestPdf(plain, 1, 120, 80, "0 0 1"));
    // The user and owner passwords differ, and the preview is opened with the user one.
    ASSERT_TRUE(encryptPdf(plain, locked, "user-secret", "owner-secret"));
    const Image opened = renderPreviewPage(locked, "user-secret");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(pixel(opened, 60, 40), 0x0000FFu);
    // A wrong password and a missing one end alike, in an empty image that callers detect with
    // empty().
    EXPECT_TRUE(renderPreviewPage(locked, "wrong").empty());
    EXPECT_TRUE(renderPreviewPage(locked, "").empty());
}

TEST(PagePreview, NothingIsRenderedForFilesThatAreNotDocuments) {
    TempFolder temp;
    const std::string damaged = temp.file("damaged.pdf");
    // The header looks like a PDF but no objects follow, so the failure comes from the content and
    // not from a missing file, which the last check covers.
    ASSERT_TRUE(tessaly::platform::writeFile(damaged, "%PDF-1.4\nnot a document at all\n"));
    EXPECT_TRUE(renderPreviewPage(damaged, "").empty());
    EXPECT_TRUE(renderPreviewPage(temp.file("missing.pdf"), "").empty());
}

TEST(PagePreview, AnOversizedPageIsRenderedWithinTheSizeLimit) {
    TempFolder temp;
    const std::string path = temp.file("banner.pdf");
    ASSERT_TRUE(writeTestPdf(path, 1, 14400, 720));  // 200 x 10 inches
    const Image preview = renderPreviewPage(path, "");
    ASSERT_FALSE(preview.empty());
    EXPECT_EQ(preview.width(), kMaxPreviewSide);
    // The page is 20 times as wide as high (14400 / 720), and scaling must keep that ratio; the
    // tolerance of 1 allows for rounding the height.
    EXPECT_NEAR(preview.height(), kMaxPreviewSide / 20, 1);
}

TEST(PagePreview, FitsThePictureIntoTheFrameAndCentresIt) {
    // The frame 221 x 148 at (14, 30) leaves 215 x 144 at (17, 32) inside its margins.
    const Rect frame{14, 30, 221, 148};
    // The smaller of the two scales wins. For 612 x 792 the height decides: 144 / 792 turns 612
    // into about 111, and the spare width is halved, giving x = 17 + 52 = 69. A 10 x 10 picture
    // grows 14.4 times to 144 x 144. A zero width gives an empty rectangle.
    const struct {
        const char* what;
        int width, height;
        Rect expected;
    } cases[] = {
        {"wide page: fitted by width", 430, 100, {17, 32 + (144 - 50) / 2, 215, 50}},
        {"portrait page: fitted by height", 612, 792, {17 + (215 - 111) / 2, 32, 111, 144}},
        {"small page: enlarged", 10, 10, {17 + (215 - 144) / 2, 32, 144, 144}},
        {"exact fit", 215, 144, {17, 32, 215, 144}},
        {"no picture", 0, 100, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(fitPreview(frame, c.width, c.height), c.expected) << c.what;
    // The margins take 6 pixels of width and 4 of height (221 - 215 and 148 - 144), so this frame
    // has exactly nothing left.
    EXPECT_EQ(fitPreview({0, 0, 6, 4}, 10, 10), Rect{}) << "a frame with nothing inside its margins";
}

}  // namespace
