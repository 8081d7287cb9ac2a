// Conversions of an image-only page: a picture of large clear text wrapped in a PDF with nothing but
// that picture (tests/fixtures/ScannedPdf). Each recognition costs a second or two, so there are few.

#include <gtest/gtest.h>

#include <string>

#include "convert/ConversionJob.h"
#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/ScannedPdf.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using testing::TempFolder;
using testing::writeScannedPdf;

class ScannedPageConversion : public ::testing::Test {
protected:
    void SetUp() override {
        KSSetTraceEnabled(false);
        ASSERT_TRUE(writeScannedPdf(temp.file("scan.pdf")));
    }

    // Converts the page and returns its slide's XML.
    std::string convert(ConversionJob& job, const OcrSettings& ocr, const std::string& output = "out") {
        job.setOcr(ocr);
        EXPECT_EQ(job.open(KSString(temp.file("scan.pdf").c_str()), 1, KSString("/nonexistent/CMAP/cmapfile"),
                           KSString(temp.file(output).c_str()), KSString()),
                  1);
        job.setPageNumber(1);
        job.setSlideNumber(1);
        EXPECT_TRUE(job.renderPage());
        EXPECT_TRUE(job.processPage());
        job.clearPage();
        std::string xml;
        EXPECT_TRUE(platform::readFile(std::string(job.packageFolder().c_str()) + "ppt/slides/slide1.xml", xml));
        return xml;
    }

    TempFolder temp;
};

TEST_F(ScannedPageConversion, TheWordsBecomeTextBoxesOverThePagePicture) {
    ConversionJob job;
    const std::string xml = convert(job, OcrSettings{});
    ASSERT_EQ(job.slideContents().size(), 1u);
    const SlideContent& slide = job.slideContents()[0];
    ASSERT_TRUE(slide.ocrConfidence.has_value());
    EXPECT_GT(*slide.ocrConfidence, 80.0);
    EXPECT_EQ(slide.ocrWords, 4);
    EXPECT_GE(slide.textBoxes, 1);
    EXPECT_EQ(slide.pictures, 1);
    for (const std::string& word : testing::scannedPageWords()) EXPECT_NE(xml.find(word), std::string::npos) << word;
    // Dark blue ink, sampled from the strokes (not black, not the paper).
    const std::size_t colour = xml.find("srgbClr val=\"", xml.find("<p:sp>"));
    ASSERT_NE(colour, std::string::npos);
    const long rgb = std::stol(xml.substr(colour + 13, 6), nullptr, 16);
    EXPECT_LT(rgb >> 16, 0x50);
    EXPECT_GT(rgb & 0xFF, 0x60);
    // The picture lies under the text: it comes first in the shape tree.
    EXPECT_LT(xml.find("<p:pic>"), xml.find("<p:sp>"));
    // About 40 points (4000 in hundredths), from the recognised line height.
    const std::size_t size = xml.find(" sz=\"");
    ASSERT_NE(size, std::string::npos);
    const int hundredths = std::stoi(xml.substr(size + 5));
    EXPECT_GT(hundredths, 3000);
    EXPECT_LT(hundredths, 5000);
}

TEST_F(ScannedPageConversion, WithoutRecognitionOrLanguageDataThePageStaysAPicture) {
    for (const OcrSettings& settings : {OcrSettings{false, "eng"}, OcrSettings{true, "xx_nodata"}}) {
        ConversionJob job;
        const std::string xml =
            convert(job, settings, "out-" + settings.languages + (settings.enabled ? "-on" : "-off"));
        ASSERT_EQ(job.slideContents().size(), 1u);
        const SlideContent& slide = job.slideContents()[0];
        EXPECT_FALSE(slide.ocrConfidence.has_value()) << settings.languages;
        EXPECT_EQ(slide.textBoxes, 0);
        EXPECT_EQ(slide.pictures, 1);
        EXPECT_EQ(xml.find(testing::scannedPageWords()[0]), std::string::npos);
    }
}

}  // namespace
}  // namespace tessaly
