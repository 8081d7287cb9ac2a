// The image collector against images whose declared size is beyond the bitmap limits: such an
// object is left out (and reported) before anything of its size is allocated, and the rest of
// the page is converted as usual. Masks of another size than their image are read row by row.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ImageFiles.h"
#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using platform::ImageSurface;
using testing::bitRows;
using testing::PdfBuilder;

using ImageLimitsTest = testing::ImageCollectorFixture;

// Far beyond the limits, as a damaged or hostile file declares it over a few bytes of data.
constexpr int kHuge = 100000;
// Converting a refused object must not take the time its declared size would.
constexpr auto kTimeLimit = std::chrono::seconds(5);

std::string hugeImageDictionary(const std::string& entries) {
    return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(kHuge) + " /Height " + std::to_string(kHuge) +
           " " + entries + " >>";
}

TEST_F(ImageLimitsTest, ObjectBeyondTheLimitsIsLeftOutAndTheRestOfThePageKept) {
    struct Case {
        const char* name;
        std::function<std::string(PdfBuilder&)> addObject;  // returns the content that draws it
    };
    const std::string fewBytes = "\xff\x00\xff";
    const Case cases[] = {
        {"stencil mask",
         [&](PdfBuilder& pdf) {
             pdf.addXObject("Big", pdf.addStream(hugeImageDictionary("/ImageMask true /BitsPerComponent 1"), fewBytes));
             return std::string("q 50 0 0 50 10 10 cm /Big Do Q");
         }},
        {"image",
         [&](PdfBuilder& pdf) {
             pdf.addXObject("Big",
                            pdf.addStream(hugeImageDictionary("/ColorSpace /DeviceRGB /BitsPerComponent 8"), fewBytes));
             return std::string("q 50 0 0 50 10 10 cm /Big Do Q");
         }},
        {"one side only",
         [&](PdfBuilder& pdf) {
             pdf.addImage("Wide", platform::kMaxSurfaceSide + 1, 1, 8, "/DeviceGray", fewBytes);
             return std::string("q 50 0 0 50 10 10 cm /Wide Do Q");
         }},
        {"sides within the limit, bytes beyond it",
         [&](PdfBuilder& pdf) {
             pdf.addImage("Square", platform::kMaxSurfaceSide, platform::kMaxSurfaceSide, 8, "/DeviceGray", fewBytes);
             return std::string("q 50 0 0 50 10 10 cm /Square Do Q");
         }},
        {"inline stencil mask (the core finds its end by EI)",
         [&](PdfBuilder&) {
             return "q 50 0 0 50 10 10 cm BI /W " + std::to_string(kHuge) + " /H " + std::to_string(kHuge) +
                    " /IM true ID " + fewBytes + " EI Q";
         }},
        {"explicit mask",
         [&](PdfBuilder& pdf) {
             const int mask = pdf.addStream(hugeImageDictionary("/ImageMask true"), fewBytes);
             pdf.addImage("Masked", 2, 1, 8, "/DeviceGray", "\x10\x20", "/Mask " + std::to_string(mask) + " 0 R");
             return std::string("q 50 0 0 50 10 10 cm /Masked Do Q");
         }},
        {"soft mask",
         [&](PdfBuilder& pdf) {
             const int mask =
                 pdf.addStream(hugeImageDictionary("/ColorSpace /DeviceGray /BitsPerComponent 8"), fewBytes);
             pdf.addImage("Soft", 2, 1, 8, "/DeviceGray", "\x10\x20", "/SMask " + std::to_string(mask) + " 0 R");
             return std::string("q 50 0 0 50 10 10 cm /Soft Do Q");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collector.clearRecords();
        PdfBuilder pdf;
        pdf.addImage("Small", 2, 2, 8, "/DeviceGray", "\x00\x40\x80\xc0");
        const std::string big = c.addObject(pdf);
        pdf.addPage(big + " 0 0 1 rg 100 100 50 50 re f q 20 0 0 20 200 200 cm /Small Do Q");
        const auto start = std::chrono::steady_clock::now();
        render(pdf);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kTimeLimit);

        ASSERT_EQ(collector.leftOutObjects().size(), 1u);
        EXPECT_NE(collector.leftOutObjects()[0].find("beyond the limits"), std::string::npos)
            << collector.leftOutObjects()[0];
        ASSERT_EQ(recordsOfKind(CKS_ImageInfo::kFreeform).size(), 1u);
        const std::vector<CKS_ImageInfo*> pictures = recordsOfKind(CKS_ImageInfo::kPicture);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->pixelWidth, 2);
        EXPECT_EQ(pictures[0]->maskPairFlag, 0);
    }
}

TEST_F(ImageLimitsTest, ObjectsWithinTheLimitsLeaveNothingOutAndTheListEmptiesAtEachPage) {
    PdfBuilder pdf;
    pdf.addImage("Line", platform::kMaxSurfaceSide, 1, 8, "/DeviceGray",
                 std::string(platform::kMaxSurfaceSide, '\x7f'));
    pdf.addXObject("Big", pdf.addStream(hugeImageDictionary("/ImageMask true"), "\xff"));
    pdf.addPage("q 50 0 0 50 10 10 cm /Big Do Q");
    pdf.addPage("q 500 0 0 5 10 10 cm /Line Do Q");
    render(pdf, 1);
    EXPECT_EQ(collector.leftOutObjects().size(), 1u);
    collector.clearRecords();
    renderPage(2);
    EXPECT_TRUE(collector.leftOutObjects().empty());
    ASSERT_EQ(collector.records().size(), 1u);
    EXPECT_EQ(collector.records()[0]->pixelWidth, platform::kMaxSurfaceSide);
}

// An explicit mask of another height than its image is read forward row by row: image row y
// takes mask row y * maskHeight / height, skipping rows of a taller mask and repeating rows of a
// shorter one.
TEST_F(ImageLimitsTest, MaskOfAnotherSizeIsSampledRowByRow) {
    struct Case {
        std::vector<std::string> maskRows;
        std::vector<bool> hiddenImageRows;  // four image rows
    };
    const Case cases[] = {
        {{"1", "0"}, {true, true, false, false}},
        {{"1", "1", "0", "0", "1", "0", "0", "1"}, {true, false, true, false}},
        {{"0", "1", "1", "0"}, {false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maskRows.size());
        collector.clearRecords();
        PdfBuilder pdf;
        const int mask = pdf.addStream("<< /Type /XObject /Subtype /Image /Width 1 /Height " +
                                           std::to_string(c.maskRows.size()) + " /ImageMask true >>",
                                       bitRows(c.maskRows));
        pdf.addImage("Masked", 2, 4, 8, "/DeviceGray", std::string(8, '\x80'),
                     "/Mask " + std::to_string(mask) + " 0 R");
        pdf.addPage("q 20 0 0 40 10 10 cm /Masked Do Q");
        render(pdf);
        ASSERT_EQ(collector.records().size(), 1u);
        const ImageSurface picture = platform::loadImage(collector.records()[0]->filePath);
        ASSERT_TRUE(picture.valid());
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(picture.pixel(1, y).a, c.hiddenImageRows[static_cast<size_t>(y)] ? 0 : 255) << "row " << y;
    }
}

}  // namespace
}  // namespace tessaly
