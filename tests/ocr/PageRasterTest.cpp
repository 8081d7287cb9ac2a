// A page rendered for text recognition: as a viewer shows it, and not at all when the page is
// beyond the work limits of a page (a rendering cut short is no picture of the page). Forms that
// double at every level would render for hours without the limits: CTest's time-out for this
// suite fails such a run.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GlobalParams.h"
#include "PDFDoc.h"
#include "goo/GooString.h"
#include "ocr/PageRaster.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::ocr {
namespace {

using tessaly::testing::PdfBuilder;
using tessaly::testing::TempFolder;

constexpr double kDpi = 72;  // one pixel a point

class PageRasterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    }

    platform::ImageSurface render(const PdfBuilder& pdf, std::string& failure) {
        const std::string path = temp.file("page.pdf");
        EXPECT_TRUE(pdf.writeTo(path));
        PDFDoc document(std::make_unique<GooString>(path.c_str()));
        EXPECT_TRUE(document.isOk());
        return renderPage(document, 1, kDpi, &failure);
    }

    TempFolder temp;
};

TEST_F(PageRasterTest, APageIsRenderedAsAViewerShowsIt) {
    PdfBuilder pdf;
    pdf.addPage("1 0 0 rg 100 100 50 50 re f", 300, 200);
    std::string failure;
    const platform::ImageSurface page = render(pdf, failure);
    ASSERT_TRUE(page.valid()) << failure;
    EXPECT_EQ(page.width(), 300);
    EXPECT_EQ(page.height(), 200);
    EXPECT_EQ(page.pixel(125, 200 - 125).r, 255);
    EXPECT_EQ(page.pixel(125, 200 - 125).g, 0);
    EXPECT_EQ(page.pixel(10, 10).g, 255);  // white paper
}

TEST_F(PageRasterTest, APageBeyondTheWorkLimitsIsNotRendered) {
    constexpr int kLevels = 25;  // the last form drawn 2^24 times without the limits
    PdfBuilder pdf;
    int next = pdf.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 300 200] >>", "0 0 1 rg 10 10 2 2 re f");
    for (int level = kLevels - 2; level >= 0; --level)
        next = pdf.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 300 200] /Resources << /XObject << /N " +
                                 std::to_string(next) + " 0 R >> >> >>",
                             "/N Do /N Do");
    pdf.addXObject("L0", next);
    pdf.addPage("1 0 0 rg 100 100 50 50 re f /L0 Do", 300, 200);
    std::string failure;
    EXPECT_FALSE(render(pdf, failure).valid());
    EXPECT_EQ(failure, "the page is beyond the work limits of a page: more than 10,000 forms drawn");
}

}  // namespace
}  // namespace tessaly::ocr
