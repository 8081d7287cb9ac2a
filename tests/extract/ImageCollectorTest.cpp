// The image collector on fixture PDFs displayed through the PDF core: picture files and their
// names, JPEG pass-through, decoding with colour maps, stencil masks, explicit and colour-key masks,
// soft-mask pairs, clip-path recording and failures to write.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "extract/PicturePlacement.h"
#include "platform/FileSystem.h"
#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;
using testing::bitRows;
using testing::imageBytes;
using testing::PdfBuilder;

// Each test writes a small PDF, displays a page into the collector, then reads the records and
// loads the picture files they name. Placement is in points with y growing downwards, so an
// expected y is the page height minus the PDF's upper edge. Records belong to the page just
// displayed and are cleared before the next one, while the picture counter and the first write
// failure last across pages. An image with a soft mask leaves two records, and mergeSoftMaskPairs
// has to run after the page to make one picture of them. The last tests make chosen files
// impossible to write and check what is reported.
constexpr double kPageHeight = 792;
constexpr double kPosition = 1e-3;  // points; boxes are computed from single-precision corners

using ImageCollectorTest = testing::ImageCollectorFixture;

// A 4 x 2 RGB image whose pixels are all different.
std::string smallRgbImage() {
    // Red and blue change with x and green with y, so a mirrored or flipped picture shows up in a
    // single pixel. The largest value is 200 or 255, within a byte.
    return imageBytes(4, 2, 3, [](int x, int y) { return std::array<int, 3>{x * 60, y * 200, 255 - x * 60}; });
}

// The number in the file name runs on from page to page, while the folder and the prefix follow
// the page: page 1 uses 000 and 001, and page 2 starts at 002.
TEST_F(ImageCollectorTest, NamesFilesByPageAndCountsAcrossPages) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 4, 2, 8, "/DeviceRGB", smallRgbImage());
    pdf.addPage("q 100 0 0 50 10 20 cm /Im0 Do Q q 20 0 0 20 300 300 cm /Im0 Do Q");
    pdf.addPage("q 30 0 0 30 40 40 cm /Im0 Do Q");
    render(pdf, 1);
    ASSERT_EQ(collector.records().size(), 2u);
    const std::string folder1 = temp.file("PdfImages/Page1/");
    EXPECT_EQ(collector.records()[0]->filePath, folder1 + "page1-Image-000.png");
    EXPECT_EQ(collector.records()[1]->filePath, folder1 + "page1-Image-001.png");

    const CKS_ImageInfo& first = *collector.records()[0];
    EXPECT_EQ(first.kind, CKS_ImageInfo::kPicture);
    EXPECT_EQ(first.pageNumber, 1);
    EXPECT_EQ(first.pixelWidth, 4);
    EXPECT_EQ(first.pixelHeight, 2);
    EXPECT_EQ(first.bitsPerComponent, 8);
    EXPECT_EQ(first.maskPairFlag, 0);
    EXPECT_NEAR(first.x, 10, kPosition);
    // The matrix puts the lower edge at 20 and the height is 50, so the upper edge is at 70 in the
    // PDF and at 792 - 70 = 722 from the top.
    EXPECT_NEAR(first.y, kPageHeight - 20 - 50, kPosition);
    EXPECT_NEAR(first.width, 100, kPosition);
    EXPECT_NEAR(first.height, 50, kPosition);
    EXPECT_EQ(first.rotation, 0);
    EXPECT_EQ(first.flipV, 0);
    EXPECT_EQ(first.pageWidth, 612);
    EXPECT_EQ(first.pageHeight, kPageHeight);
    double width = 0, height = 0;
    ASSERT_TRUE(collector.firstRecordPageSize(width, height));
    EXPECT_EQ(width, 612);
    EXPECT_EQ(height, kPageHeight);

    // The pixels are the image's, row 0 at the top.
    const ImageSurface picture = platform::loadImage(first.filePath);
    ASSERT_TRUE(picture.valid());
    ASSERT_EQ(picture.width(), 4);
    ASSERT_EQ(picture.height(), 2);
    const Rgba corner = picture.pixel(3, 1);
    // Pixel (3, 1) is 3 * 60 = 180, 1 * 200 = 200 and 255 - 180 = 75. In the top row green would
    // be 0.
    EXPECT_EQ(corner.r, 180);
    EXPECT_EQ(corner.g, 200);
    EXPECT_EQ(corner.b, 75);

    collector.clearRecords();
    // The size is taken from the records, so once they are cleared there is none to give.
    EXPECT_FALSE(collector.firstRecordPageSize(width, height));
    // Displays page 2 of the document that is already open; render() would write and open a new
    // one.
    renderPage(2);
    ASSERT_EQ(collector.records().size(), 1u);
    EXPECT_EQ(collector.records()[0]->filePath, temp.file("PdfImages/Page2/page2-Image-002.png"));
    EXPECT_EQ(collector.records()[0]->pageNumber, 2);
    // Clearing the records does not turn the counter back; otherwise page 2's picture would have
    // been number 000.
    EXPECT_EQ(collector.imageCounter(), 3);
}

TEST_F(ImageCollectorTest, OneBitGreyImageGoesThroughItsColourMap) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 8, 1, 1, "/DeviceGray", bitRows({"10100000"}));
    pdf.addPage("q 80 0 0 10 10 10 cm /Im0 Do Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const ImageSurface picture = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(picture.valid());
    // The one-bit samples are widened to full colour before saving, so the file holds 255 or 0 per
    // channel instead of raw bits.
    EXPECT_EQ(picture.format(), PixelFormat::Rgb24);
    EXPECT_EQ(picture.pixel(0, 0).r, 255);  // sample 1 is white in DeviceGray
    EXPECT_EQ(picture.pixel(1, 0).r, 0);
    EXPECT_EQ(picture.pixel(2, 0).g, 255);
    EXPECT_EQ(picture.pixel(7, 0).b, 0);
}

class JpegPassThroughTest : public ImageCollectorTest {
protected:
    // Green is the same everywhere, so compression hardly disturbs it and the inline test can
    // check it with a small tolerance. The save is checked with EXPECT because ASSERT can't be
    // used in a function that returns a value.
    std::string jpegBytes() {
        ImageSurface source(PixelFormat::Rgb24, 16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                source.setPixel(x, y,
                                Rgba{static_cast<std::uint8_t>(x * 16), 90, static_cast<std::uint8_t>(y * 30), 255});
        const std::string path = temp.file("source.jpg");
        EXPECT_TRUE(platform::saveJpeg(source, path, 90));
        return testing::fileBytes(path);
    }
};

TEST_F(JpegPassThroughTest, KeepsTheBytesOfPlainDctImagesOnly) {
    const std::string jpeg = jpegBytes();
    ASSERT_FALSE(jpeg.empty());
    PdfBuilder pdf;
    pdf.addImage("Plain", 16, 8, 8, "/DeviceRGB", jpeg, "/Filter /DCTDecode");
    // This Decode array inverts all three channels. The JPEG bytes alone would lose that, so the
    // image has to be decoded and saved as PNG, although its filter is the same as the plain
    // one's.
    pdf.addImage("Inverted", 16, 8, 8, "/DeviceRGB", jpeg, "/Filter /DCTDecode /Decode [1 0 1 0 1 0]");
    pdf.addPage("q 16 0 0 8 10 10 cm /Plain Do Q q 16 0 0 8 40 10 cm /Inverted Do Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 2u);
    const CKS_ImageInfo& plain = *collector.records()[0];
    EXPECT_EQ(plain.filePath, temp.file("PdfImages/Page1/page1-Image-000.jpg"));
    // Byte equality shows that the data was copied; a second compression would change it.
    EXPECT_EQ(testing::fileBytes(plain.filePath), jpeg);

    const CKS_ImageInfo& inverted = *collector.records()[1];
    EXPECT_EQ(inverted.filePath, temp.file("PdfImages/Page1/page1-Image-001.png"));
    const ImageSurface decoded = platform::loadImage(inverted.filePath);
    const ImageSurface original = platform::loadImage(plain.filePath);
    ASSERT_TRUE(decoded.valid());
    ASSERT_TRUE(original.valid());
    // Both pictures come from the same JPEG data, so the compression loss is equal on both sides
    // and the inversion can be compared exactly.
    EXPECT_EQ(decoded.pixel(5, 3).g, 255 - original.pixel(5, 3).g);
}

TEST_F(JpegPassThroughTest, InlineDctImageIsDecodedToPng) {
    const std::string jpeg = jpegBytes();
    PdfBuilder pdf;
    // The image data stands in the content stream itself, between ID and EI. The line break before
    // EI separates the operator from the last data byte.
    pdf.addPage("q 16 0 0 8 10 10 cm BI /W 16 /H 8 /CS /RGB /BPC 8 /F /DCT ID " + jpeg + "\nEI Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    EXPECT_EQ(collector.records()[0]->filePath, temp.file("PdfImages/Page1/page1-Image-000.png"));
    const ImageSurface decoded = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(decoded.valid());
    EXPECT_EQ(decoded.width(), 16);
    EXPECT_NEAR(decoded.pixel(8, 4).g, 90, 6);  // lossy, but the colour survives
}

struct StencilCase {
    // Text of the Decode array; when it is empty the key is left out of the image's dictionary.
    const char* decode;
    bool paintedWhereBitIsOne;
};

// Takes the parameter through WithParamInterface because the fixture is already a Test;
// TestWithParam would add a second Test base.
class StencilMaskTest : public ImageCollectorTest, public ::testing::WithParamInterface<StencilCase> {};

TEST_P(StencilMaskTest, PaintsTheFillColourAndLeavesTheRestTransparent) {
    PdfBuilder pdf;
    const std::string decode = GetParam().decode;
    // Row 1 is the reverse of row 0, so both bit values can be checked at either edge of the
    // picture.
    pdf.addImage("Mask", 8, 2, 1, "", bitRows({"11110000", "00001111"}),
                 "/ImageMask true" + (decode.empty() ? "" : " /Decode " + decode));
    pdf.addPage("0.8 0.2 0 rg q 80 0 0 20 10 10 cm /Mask Do Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& record = *collector.records()[0];
    // The record describes the coloured picture that was written, not the one-bit mask in the PDF.
    EXPECT_EQ(record.bitsPerComponent, 24);
    EXPECT_EQ(record.maskPairFlag, 0);
    const ImageSurface picture = platform::loadImage(record.filePath);
    ASSERT_TRUE(picture.valid());
    ASSERT_EQ(picture.format(), PixelFormat::Argb32);
    const bool one = GetParam().paintedWhereBitIsOne;
    const Rgba setBit = picture.pixel(0, 0);    // bit 1
    const Rgba clearBit = picture.pixel(7, 0);  // bit 0
    const Rgba painted = one ? setBit : clearBit;
    const Rgba untouched = one ? clearBit : setBit;
    EXPECT_EQ(painted.a, 255);
    // The fill colour 0.8 0.2 0 in bytes: 0.8 * 255 = 204 and 0.2 * 255 = 51.
    EXPECT_EQ(painted.r, 204);
    EXPECT_EQ(painted.g, 51);
    EXPECT_EQ(painted.b, 0);
    EXPECT_EQ(untouched.a, 0);
    // This pixel is a 1 bit while the one above it is a 0 bit, so repeating row 0 by mistake would
    // fail here.
    EXPECT_EQ(picture.pixel(7, 1).a, one ? 255 : 0);
}

// Leaving Decode out must act like [0 1], where a 0 bit paints; [1 0] turns the meaning round.
INSTANTIATE_TEST_SUITE_P(DecodeArrays, StencilMaskTest,
                         ::testing::Values(StencilCase{"", false}, StencilCase{"[0 1]", false},
                                           StencilCase{"[1 0]", true}));

TEST_F(ImageCollectorTest, ExplicitStencilMaskAndColourKeyBecomeTransparency) {
    PdfBuilder pdf;
    // addStream returns the object's number, which the image's Mask entry then refers to. In the
    // mask a 1 bit hides, so 1100 makes the two left pixels transparent.
    const int mask = pdf.addStream(
        "<< /Type /XObject /Subtype /Image /Width 4 /Height 1 /ImageMask true "
        "/BitsPerComponent 1 >>",
        bitRows({"1100"}));
    const std::string green = imageBytes(4, 1, 3, [](int, int) { return std::array<int, 3>{0, 200, 0}; });
    pdf.addImage("Masked", 4, 1, 8, "/DeviceRGB", green, "/Mask " + std::to_string(mask) + " 0 R");
    const std::string redBlue = imageBytes(2, 1, 3, [](int x, int) {
        return x == 0 ? std::array<int, 3>{255, 0, 0} : std::array<int, 3>{0, 0, 255};
    });
    // The array gives a low and a high bound per channel. Red (255, 0, 0) lies in all three ranges
    // and vanishes; blue (0, 0, 255) fails the first one and stays.
    pdf.addImage("Keyed", 2, 1, 8, "/DeviceRGB", redBlue, "/Mask [250 255 0 5 0 5]");
    pdf.addPage("q 40 0 0 10 10 10 cm /Masked Do Q q 20 0 0 10 100 10 cm /Keyed Do Q");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 2u);
    // A hard mask ends up in the alpha of a single file, so there is no pair left to merge.
    EXPECT_EQ(collector.records()[0]->maskPairFlag, 0);

    const ImageSurface masked = platform::loadImage(collector.records()[0]->filePath);
    ASSERT_TRUE(masked.valid());
    EXPECT_EQ(masked.pixel(0, 0).a, 0);
    EXPECT_EQ(masked.pixel(1, 0).a, 0);
    EXPECT_EQ(masked.pixel(2, 0).a, 255);
    EXPECT_EQ(masked.pixel(3, 0).g, 200);

    const ImageSurface keyed = platform::loadImage(collector.records()[1]->filePath);
    ASSERT_TRUE(keyed.valid());
    EXPECT_EQ(keyed.pixel(0, 0).a, 0);
    EXPECT_EQ(keyed.pixel(1, 0).a, 255);
    EXPECT_EQ(keyed.pixel(1, 0).b, 255);
}

TEST_F(ImageCollectorTest, SoftMaskedImageGivesAFlaggedPairThatMergesIntoOnePicture) {
    PdfBuilder pdf;
    const int softMask = pdf.addStream(
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 >>",
        std::string("\xFF\x40", 2));
    const std::string red = imageBytes(2, 1, 3, [](int, int) { return std::array<int, 3>{255, 0, 0}; });
    pdf.addImage("Im0", 2, 1, 8, "/DeviceRGB", red, "/SMask " + std::to_string(softMask) + " 0 R");
    // The clip square runs from 100 to 300 and the picture lies well inside it. Q ends the clip
    // before the second picture, which is why only the first pair carries it.
    pdf.addPage("q 100 100 200 200 re W n 20 0 0 10 150 150 cm /Im0 Do Q q 20 0 0 10 150 250 cm /Im0 Do Q");
    render(pdf);
    // Two pairs; the clip belongs to the first pair only, to both of its records.
    ASSERT_EQ(collector.records().size(), 4u);
    const CKS_ImageInfo& image = *collector.records()[0];
    const CKS_ImageInfo& mask = *collector.records()[1];
    EXPECT_EQ(image.maskPairFlag, 1);
    EXPECT_EQ(mask.maskPairFlag, 1);
    EXPECT_EQ(image.clipPathCount, 1);
    EXPECT_EQ(mask.clipPathCount, 1);
    EXPECT_EQ(collector.records()[2]->clipPathCount, 0);

    // The merge works on the list in place: it clears the image's flag and leaves the mask's, so a
    // flag still set afterwards marks a mask whose alpha has gone into its image.
    mergeSoftMaskPairs(collector.records());
    EXPECT_EQ(image.maskPairFlag, 0);
    EXPECT_EQ(mask.maskPairFlag, 1);
    EXPECT_EQ(collector.records()[2]->maskPairFlag, 0);
    EXPECT_EQ(collector.records()[3]->maskPairFlag, 1);

    // The path is read after the merge because merging can give the picture another file.
    const ImageSurface merged = platform::loadImage(collector.records()[2]->filePath);
    ASSERT_TRUE(merged.valid());
    ASSERT_EQ(merged.format(), PixelFormat::Argb32);
    EXPECT_EQ(merged.pixel(0, 0).a, 255);
    // The soft mask's second sample is 0x40, and it becomes the alpha unchanged while the colour
    // stays pure red.
    EXPECT_EQ(merged.pixel(1, 0).a, 0x40);
    EXPECT_EQ(merged.pixel(1, 0).r, 255);
}

TEST_F(ImageCollectorTest, ClipPathsGoToTheNextPictureAndFollowSaveAndRestore) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 4, 2, 8, "/DeviceRGB", smallRgbImage());
    pdf.addPage(
        "q 10 10 100 100 re W n Q "          // gone with its Q
        "q 20 0 0 20 200 200 cm /Im0 Do Q "  // no clip
        "10 10 100 100 re W n "              // a clip for the next picture
        "q 50 0 0 50 20 20 cm /Im0 Do "
        "0.5 0 0 0.5 1 1 cm /Im0 Do Q "     // taken already in this state
        "q 20 0 0 20 30 30 cm /Im0 Do Q");  // back with the state saved before
    render(pdf);
    ASSERT_EQ(collector.records().size(), 4u);
    EXPECT_EQ(collector.records()[0]->clipPathCount, 0);
    const CKS_ImageInfo& clipped = *collector.records()[1];
    ASSERT_EQ(clipped.clipPathCount, 1);
    EXPECT_EQ(clipped.clipPathPointCounts[0], 4);
    // The points are in page points from the top: the rectangle's first corner at y 10 becomes
    // 782, and the opposite corner at 110 becomes 682.
    EXPECT_FLOAT_EQ(clipped.clipPathPoints[0][0].x, 10);
    EXPECT_FLOAT_EQ(clipped.clipPathPoints[0][0].y, kPageHeight - 10);
    EXPECT_FLOAT_EQ(clipped.clipPathPoints[0][2].y, kPageHeight - 110);
    // Cut to the clip: the picture takes the clip box.
    EXPECT_NEAR(clipped.x, 10, kPosition);
    // The picture itself spans 20 to 70, but the record reports the clip's 10 to 110, so the
    // expected width is 100 and not 50.
    EXPECT_NEAR(clipped.y, kPageHeight - 110, kPosition);
    EXPECT_NEAR(clipped.width, 100, kPosition);
    EXPECT_EQ(collector.records()[2]->clipPathCount, 0);
    // The second picture used up the clip inside its own q and Q. Q brings back the state saved
    // before that, in which the clip was still waiting, so this picture gets it again.
    EXPECT_EQ(collector.records()[3]->clipPathCount, 1);
}

TEST_F(ImageCollectorTest, ClipRecordingStopsAtItsCapacity) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 4, 2, 8, "/DeviceRGB", smallRgbImage());
    std::string content;
    // Forty rectangles in one path, followed by the zigzag, offer 41 subpaths to the recorder.
    for (int i = 0; i < 40; ++i) content += std::to_string(5 + i) + " 5 100 100 re ";
    content += "W n ";
    content += "300 300 m ";
    for (int i = 1; i < 200; ++i) content += std::to_string(300 + i) + " " + std::to_string(300 + (i % 2) * 50) + " l ";
    content += "h W n q 50 0 0 50 20 20 cm /Im0 Do Q";
    pdf.addPage(content);
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& record = *collector.records()[0];
    EXPECT_EQ(record.clipPathCount, CKS_ImageInfo::kMaxClipPaths);
    // The first rectangle is kept with its four corners, so running out of room does not disturb
    // what was recorded earlier.
    EXPECT_EQ(record.clipPathPointCounts[0], 4);
}

TEST_F(ImageCollectorTest, LongClipSubpathIsThinnedOverItsWholeLength) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 4, 2, 8, "/DeviceRGB", smallRgbImage());
    std::string content = "300 300 m ";
    // With the moveTo this makes 200 points, x from 300 to 499 and y switching between 350 and
    // 300, so no two neighbouring segments lie on one line.
    for (int i = 1; i < 200; ++i) content += std::to_string(300 + i) + " " + std::to_string(300 + (i % 2) * 50) + " l ";
    content += "h W n q 50 0 0 50 20 20 cm /Im0 Do Q";
    pdf.addPage(content);
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& record = *collector.records()[0];
    ASSERT_EQ(record.clipPathCount, 1);
    // A zigzag no tolerance can straighten keeps evenly spaced points from its start to its end.
    EXPECT_EQ(record.clipPathPointCounts[0], CKS_ImageInfo::kMaxClipPathPoints);
    EXPECT_FLOAT_EQ(record.clipPathPoints[0][0].x, 300);
    // The last slot holds the path's last point. Cutting the list after 128 points would leave x
    // 427 here.
    EXPECT_FLOAT_EQ(record.clipPathPoints[0][127].x, 499);
}

TEST_F(ImageCollectorTest, PictureThatCannotBeWrittenIsLeftOutAndReported) {
    const std::string jpeg = [&] {
        ImageSurface source(PixelFormat::Rgb24, 8, 8);
        const std::string path = temp.file("source.jpg");
        EXPECT_TRUE(platform::saveJpeg(source, path, 90));
        return testing::fileBytes(path);
    }();
    // A regular file in the folder's place makes creating the folder fail whatever rights the user
    // running the tests has.
    ASSERT_TRUE(platform::writeFile(temp.file("blocker"), "a file where a folder should be"));
    collector.setImagesFolder(temp.file("blocker/"));
    PdfBuilder pdf;
    pdf.addImage("Png", 4, 2, 8, "/DeviceRGB", smallRgbImage());
    pdf.addImage("Jpeg", 8, 8, 8, "/DeviceRGB", jpeg, "/Filter /DCTDecode");
    pdf.addPage("q 20 0 0 20 20 20 cm /Png Do Q q 20 0 0 20 60 20 cm /Jpeg Do Q");
    render(pdf);
    EXPECT_TRUE(collector.records().empty());
    // The numbers of the two failed pictures are used up although neither has a record.
    EXPECT_EQ(collector.imageCounter(), 2);
    EXPECT_TRUE(testing::anyErrorContains("Couldn't write image file '"));
    EXPECT_TRUE(testing::anyErrorContains("Couldn't open image file '"));
}

// The first picture file of a document that cannot be written, and why, for each way a picture
// file is written: an image as PNG, JPEG bytes passed through, a shade fill, and the merge of an
// image with its soft mask after the page. The file is a link to /dev/full (a full disk), or the
// process's file size limit is lower than the picture (with SIGXFSZ ignored, as a program that
// wants the error ignores it).
struct WriteFailureCase {
    // Also the key into the test's table of page contents and the source of the test's name, so a
    // new case needs an entry there, or at() throws.
    const char* name;
    const char* fileName;  // of the picture that cannot be written, in Page1/
    bool sizeLimit;        // blocked by the file size limit instead of a full disk
    // The system's own error text, compared word for word after the path and a colon.
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the name; without it, it would print the
// struct's bytes, pointers included.
void PrintTo(const WriteFailureCase& c, std::ostream* out) { *out << c.name; }

class PictureWriteFailureTest : public testing::ImageCollectorFixture,
                                public ::testing::WithParamInterface<WriteFailureCase> {};

// A JPEG file's bytes: 8 x 8 pixels.
std::string jpegBytes(const testing::TempFolder& temp) {
    const std::string path = temp.file("source.jpg");
    EXPECT_TRUE(platform::saveJpeg(ImageSurface(PixelFormat::Rgb24, 8, 8), path, 90));
    return testing::fileBytes(path);
}

// Sets the file size limit of the process for its lifetime, with SIGXFSZ ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        const rlimit limit{bytes, saved_.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler; the other way round, a write in between
        // could still hit the limit and end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit a second time, possibly while another object still relies on
    // it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_P(PictureWriteFailureTest, FirstPictureThatCannotBeWrittenIsKeptWithItsReason) {
    const WriteFailureCase& c = GetParam();
    constexpr rlim_t kSmallFileLimit = 100;  // bytes: less than any picture here
    PdfBuilder pdf;
    // The varied colours keep the PNG from compressing to fewer bytes than the small limit, on
    // which the size limit case depends.
    pdf.addImage("Png", 64, 64, 8, "/DeviceRGB", imageBytes(64, 64, 3, [](int x, int y) {
                     return std::array<int, 3>{x * 4, (x * y) % 256, y * 4};
                 }));
    pdf.addImage("Jpeg", 8, 8, 8, "/DeviceRGB", jpegBytes(temp), "/Filter /DCTDecode");
    const int softMask = pdf.addImage("Mask", 8, 8, 8, "/DeviceGray", std::string(64, '\x80'));
    pdf.addImage("SoftMasked", 8, 8, 8, "/DeviceRGB", jpegBytes(temp),
                 "/Filter /DCTDecode /SMask " + std::to_string(softMask) + " 0 R");
    pdf.addShading("Sh0",
                   "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 0 300 0] /Function << /FunctionType 2 "
                   "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>");
    const std::map<std::string, std::string> drawing = {
        {"PNG image", "q 50 0 0 50 20 20 cm /Png Do Q"},
        {"JPEG bytes", "q 50 0 0 50 20 20 cm /Jpeg Do Q"},
        {"shade fill", "q 100 100 200 100 re W n /Sh0 sh Q"},
        {"soft mask merge", "q 50 0 0 50 20 20 cm /SoftMasked Do Q"},
        {"file size limit", "q 50 0 0 50 20 20 cm /Png Do Q"},
    };
    pdf.addPage(drawing.at(c.name));
    pdf.addPage(drawing.at(c.name));  // the same picture, written well

    const std::string folder = temp.file("PdfImages/Page1/");
    const std::string blocked = folder + c.fileName;
    // The folder has to exist before the link can be placed in it, and the link before the page is
    // displayed.
    ASSERT_TRUE(platform::makeDirectories(folder));
    if (!c.sizeLimit) {
        // Opening the link for writing succeeds and the error comes with the data, so this
        // exercises a failing write and not a failing open.
        ASSERT_EQ(::symlink("/dev/full", blocked.c_str()), 0);
    }
    // Has to come before the limit is set: the fixture PDF is itself larger than 100 bytes and
    // could not be written under it.
    open(pdf);
    {
        // The block ends the limit before page 2 is displayed. The optional leaves it unset in the
        // cases that use the link.
        std::optional<FileSizeLimit> limit;
        if (c.sizeLimit) limit.emplace(kSmallFileLimit);
        renderPage(1);
        // The merge reports into the collector's own failures, so a failed merge shows in
        // writeFailure() like a failed picture. In the soft mask case the JPEG is written well and
        // only the merged PNG meets the link.
        mergeSoftMaskPairs(collector.records(), nullptr, &collector.pictureWriteFailures());
    }
    EXPECT_EQ(collector.writeFailure(), blocked + ": " + c.reason);
    for (const CKS_ImageInfo* record : collector.records())
        EXPECT_TRUE(record->width == 0 || record->maskPairFlag == 1) << "a picture without its file is hidden";

    // The first failure is kept for the document, through the next page's records.
    collector.clearRecords();
    renderPage(2);
    mergeSoftMaskPairs(collector.records(), nullptr, &collector.pictureWriteFailures());
    ASSERT_FALSE(collector.records().empty());
    // A width above 0 shows that page 2's picture is visible; a picture whose file failed has
    // width 0.
    EXPECT_GT(collector.records()[0]->width, 0);
    // Page 2 went well, and the text still names page 1's file: a later success does not clear it.
    EXPECT_EQ(collector.writeFailure(), blocked + ": " + c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureWriteFailureTest,
    ::testing::Values(WriteFailureCase{"PNG image", "page1-Image-000.png", false, "No space left on device"},
                      WriteFailureCase{"JPEG bytes", "page1-Image-000.jpg", false, "No space left on device"},
                      WriteFailureCase{"shade fill", "page1-shadefill-Image-000.png", false, "No space left on device"},
                      // The image's JPEG file becomes a PNG file with the mask's alpha.
                      WriteFailureCase{"soft mask merge", "page1-Image-000.png", false, "No space left on device"},
                      WriteFailureCase{"file size limit", "page1-Image-000.png", true, "File too large"}),
    [](const ::testing::TestParamInfo<WriteFailureCase>& info) {
        // Test names may hold only letters, digits and underscores, so "PNG image" becomes
        // "PNG_image".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
}  // namespace tessaly
