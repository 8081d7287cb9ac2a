/*
 * Checks how checkScannedPage tells a scanned page from one with real text, using hand-made
 * records instead of a PDF. Each ScanCase is turned into picture records and at most one text
 * record, and the verdict is compared with the expected one. A separate test feeds in page-sized
 * graphics that must not count as coverage. The tests own the raw records and release them after
 * the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/ScannedPage.h"

namespace tessaly {
namespace {

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;

struct PictureBox {
    double x, y, width, height;
};

struct ScanCase {
    const char* name;
    std::vector<PictureBox> pictures;
    std::u16string text;  // one text record with this text, when not empty
    bool scanned;
};

class ScannedPageCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannedPageCases, TellsScansFromPagesWithText) {
    const ScanCase& c = GetParam();
    std::vector<CKS_ImageInfo*> graphics;
    for (const PictureBox& box : c.pictures) {
        auto* record = new CKS_ImageInfo();
        record->kind = CKS_ImageInfo::kPicture;
        record->x = box.x;
        record->y = box.y;
        record->width = box.width;
        record->height = box.height;
        record->pageWidth = kPageWidth;
        record->pageHeight = kPageHeight;
        graphics.push_back(record);
    }
    TextRecordList text;
    if (!c.text.empty()) {
        text.push_back(new CKS_TextFontInfo());
        text.back()->text = c.text;
    }
    const ScanCheck check = checkScannedPage(text, graphics);
    EXPECT_EQ(check.scanned, c.scanned);
    // The page size is carried by the picture records, so a case without pictures has none to
    // compare.
    if (!c.pictures.empty()) {
        EXPECT_EQ(check.pageWidth, kPageWidth);
        EXPECT_EQ(check.pageHeight, kPageHeight);
    }
    // EXPECT rather than ASSERT above lets a failing case still reach these releases.
    for (CKS_ImageInfo* record : graphics) record->release();
    for (CKS_TextFontInfo* record : text) record->release();
}

// The margin case covers 572 x 752 of 612 x 792 points, about 89%, and still counts as a scan;
// half a page does not. The flipped picture starts at y = 792 with height -792, so it spans the
// whole page.
INSTANTIATE_TEST_SUITE_P(
    Pages, ScannedPageCases,
    ::testing::Values(ScanCase{"FullPagePicture", {{0, 0, kPageWidth, kPageHeight}}, u"", true},
                      ScanCase{"ScanWithMargins", {{20, 20, kPageWidth - 40, kPageHeight - 40}}, u"", true},
                      ScanCase{"TwoHalves",
                               {{0, 0, kPageWidth, kPageHeight / 2}, {0, kPageHeight / 2, kPageWidth, kPageHeight / 2}},
                               u"",
                               true},
                      ScanCase{"FlippedPicture", {{0, kPageHeight, kPageWidth, -kPageHeight}}, u"", true},
                      ScanCase{"StrayPageNumber", {{0, 0, kPageWidth, kPageHeight}}, u" 12 ", true},
                      ScanCase{"PictureUnderALineOfText", {{0, 0, kPageWidth, kPageHeight}}, u"Figure 1", false},
                      ScanCase{"HalfPagePhoto", {{0, 0, kPageWidth, kPageHeight / 2}}, u"", false},
                      ScanCase{"NoPictures", {}, u"", false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(ScannedPage, FreeformsAndUnmergedMaskHalvesCoverNothing) {
    auto* freeform = new CKS_ImageInfo();
    freeform->kind = CKS_ImageInfo::kFreeform;
    freeform->x = 0;
    freeform->width = kPageWidth;
    freeform->height = kPageHeight;
    freeform->pageWidth = kPageWidth;
    freeform->pageHeight = kPageHeight;
    CKS_ImageInfo* mask = freeform->copy();
    mask->kind = CKS_ImageInfo::kPicture;
    // The mask is now a picture, so this flag is what must keep it out of the coverage.
    mask->maskPairFlag = 1;
    const ScanCheck check = checkScannedPage({}, {freeform, mask});
    EXPECT_FALSE(check.scanned);
    // Exactly zero: a false verdict alone could also come from partial coverage.
    EXPECT_EQ(check.pictureCoverage, 0.0);
    freeform->release();
    mask->release();
}

}  // namespace
}  // namespace tessaly
