// Picture placement on hand-made records: box, rotation and flip from the matrix; cutting to clip
// subpaths and at the page's top and left edges; merging soft-mask pairs. Picture files are written
// by the tests themselves.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Error.h"
#include "extract/ClipPaths.h"
#include "extract/PicturePlacement.h"
#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "platform/ImageFiles.h"
#include "tests/extract/ImageCollectorSupport.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;
using testing::TempFolder;

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kPosition = 1e-3;

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        KSSetTraceEnabled(false);
        testing::capturedErrors().clear();
        setErrorCallback(testing::captureError);
    }
    void TearDown() override {
        for (CKS_ImageInfo* record : records) record->release();
        setErrorCallback(nullptr);
        KSSetTraceEnabled(false);
    }

    CKS_ImageInfo& newRecord(std::array<double, 6> ctm) {
        auto* record = new CKS_ImageInfo();
        record->ctm = ctm;
        record->pageWidth = kPageWidth;
        record->pageHeight = kPageHeight;
        record->clipBox = {0, 0, kPageWidth, kPageHeight};
        records.push_back(record);
        return *record;
    }

    // A picture whose left half is red and right half blue, top row green.
    std::string writePicture(const std::string& name, int width, int height, PixelFormat format = PixelFormat::Rgb24) {
        ImageSurface surface(format, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                surface.setPixel(
                    x, y,
                    y == 0 ? Rgba{0, 255, 0, 255} : (x < width / 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}));
        const std::string path = temp.file(name);
        EXPECT_TRUE(name.ends_with(".jpg") ? platform::saveJpeg(surface, path, 95) : platform::savePng(surface, path));
        return path;
    }

    void addRectangleClip(CKS_ImageInfo& record, double x0, double y0, double x1, double y1) {
        RecordedClipPaths clips;
        clips.addSubpath(
            {{float(x0), float(y0)}, {float(x1), float(y0)}, {float(x1), float(y1)}, {float(x0), float(y1)}});
        clips.copyTo(record);
        record.clipBox = {x0, y0, x1, y1};
    }

    TempFolder temp;
    std::vector<CKS_ImageInfo*> records;
};

struct MatrixCase {
    const char* name;
    std::array<double, 6> ctm;
    double x, y, width, height;
    float rotation;
    int flipV;
};

class PlacementMatrixTest : public PlacementTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(PlacementMatrixTest, GivesBoxRotationAndFlip) {
    const MatrixCase& c = GetParam();
    CKS_ImageInfo& record = newRecord(c.ctm);
    ASSERT_TRUE(computePlacement(record));
    EXPECT_NEAR(record.x, c.x, kPosition);
    EXPECT_NEAR(record.y, c.y, kPosition);
    EXPECT_NEAR(record.width, c.width, kPosition);
    EXPECT_NEAR(record.height, c.height, kPosition);
    EXPECT_NEAR(record.rotation, c.rotation, 1e-4);
    EXPECT_EQ(record.flipV, c.flipV);
    EXPECT_EQ(record.flipH, 0);
}

// Device matrices as the core gives them at 72 dpi: user space flipped onto the 792-point page.
INSTANTIATE_TEST_SUITE_P(
    Matrices, PlacementMatrixTest,
    ::testing::Values(MatrixCase{"Upright", {100, 0, 0, -50, 10, 772}, 10, 722, 100, 50, 0, 0},
                      MatrixCase{"NegativeVerticalScale", {100, 0, 0, 50, 10, 722}, 10, 722, 100, 50, 0, 1},
                      MatrixCase{"NegativeHorizontalScale", {-100, 0, 0, -50, 110, 772}, 10, 722, 100, 50, 180, 1},
                      // Turned 90 degrees: the box keeps the displayed width and height and is centred on the picture.
                      MatrixCase{"QuarterTurn", {0, 100, 50, 0, 200, 300}, 175, 325, 100, 50, 90, 0},
                      MatrixCase{"QuarterTurnOtherWay", {0, -100, -50, 0, 250, 400}, 175, 325, 100, 50, 270, 0},
                      MatrixCase{"QuarterTurnMirrored", {0, -100, 50, 0, 200, 400}, 175, 325, 100, 50, 270, 1}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

TEST_F(PlacementTest, PlacedRecordsAreLeftAlone) {
    CKS_ImageInfo& record = newRecord({100, 0, 0, -50, 10, 772});
    record.placed = 1;
    record.x = 3;
    record.width = 7;
    EXPECT_TRUE(computePlacement(record));
    EXPECT_EQ(record.x, 3);
    EXPECT_EQ(record.width, 7);
}

TEST_F(PlacementTest, PictureAboveThePageLosesItsTopRows) {
    CKS_ImageInfo& record = newRecord({100, 0, 0, -100, 50, 80});  // y from -20 to 80
    record.filePath = writePicture("top.png", 100, 100);
    ASSERT_TRUE(computePlacement(record));
    EXPECT_NEAR(record.y, 0, kPosition);
    EXPECT_NEAR(record.height, 80, kPosition);
    EXPECT_NEAR(record.x, 50, kPosition);
    const ImageSurface cropped = platform::loadImage(record.filePath);
    ASSERT_TRUE(cropped.valid());
    EXPECT_EQ(cropped.width(), 100);
    EXPECT_EQ(cropped.height(), 80);
    EXPECT_EQ(cropped.pixel(10, 0).r, 255);  // the green top row is gone
    EXPECT_EQ(cropped.pixel(10, 0).g, 0);
}

TEST_F(PlacementTest, PictureLeftOfThePageLosesItsLeftColumnsAndJpegBecomesPng) {
    CKS_ImageInfo& record = newRecord({200, 0, 0, -100, -100, 300});  // x from -100 to 100, 2 px per point
    record.filePath = writePicture("left.jpg", 400, 200);
    ASSERT_TRUE(computePlacement(record));
    EXPECT_NEAR(record.x, 0, kPosition);
    EXPECT_NEAR(record.width, 100, kPosition);
    EXPECT_TRUE(record.filePath.ends_with(".png"));
    EXPECT_FALSE(platform::fileExists(temp.file("left.jpg")));
    const ImageSurface cropped = platform::loadImage(record.filePath);
    ASSERT_TRUE(cropped.valid());
    EXPECT_EQ(cropped.width(), 200);
    EXPECT_NEAR(cropped.pixel(100, 100).b, 255, 8);  // only the blue half is left
    EXPECT_NEAR(cropped.pixel(100, 100).r, 0, 8);
}

// A picture placed a third time with the same file, matrix, page and clip gets a copy of the second
// cut and its box, even when the second picture's file changed since; another matrix is cut anew.
// The cache's own copies are removed with it.
TEST_F(PlacementTest, PlacementCacheCopiesTheCutOfTheSamePicture) {
    const std::string jpegBytes = testing::fileBytes(writePicture("source.jpg", 400, 200));
    PlacedPictureCache cache;
    cache.setFolder(temp.file("cache"));
    auto place = [&](const std::string& name, std::array<double, 6> ctm) -> CKS_ImageInfo& {
        CKS_ImageInfo& record = newRecord(ctm);
        record.filePath = temp.file(name + ".jpg");
        EXPECT_TRUE(platform::writeFile(record.filePath, jpegBytes));
        EXPECT_TRUE(computePlacement(record, &cache));
        return record;
    };
    // Each cut file is changed after placement, as a soft-mask merge changes it; a placement that
    // reuses a cut shows the cut, not the change.
    auto changeFile = [](const CKS_ImageInfo& record) {
        return platform::savePng(ImageSurface(PixelFormat::Rgb24, 3, 3), record.filePath);
    };
    const std::array<double, 6> acrossLeftEdge{200, 0, 0, -100, -100, 300};
    const CKS_ImageInfo& first = place("page1", acrossLeftEdge);
    ASSERT_TRUE(first.filePath.ends_with(".png"));
    const std::string cut = testing::fileBytes(first.filePath);
    EXPECT_FALSE(platform::isDirectory(temp.file("cache")));  // no copy of a picture seen once
    ASSERT_TRUE(changeFile(first));
    const CKS_ImageInfo& second = place("page2", acrossLeftEdge);
    EXPECT_EQ(testing::fileBytes(second.filePath), cut);
    ASSERT_TRUE(changeFile(second));

    const CKS_ImageInfo& third = place("page3", acrossLeftEdge);
    EXPECT_EQ(testing::fileBytes(third.filePath), cut);
    EXPECT_EQ(third.filePath, temp.file("page3.png"));
    EXPECT_FALSE(platform::fileExists(temp.file("page3.jpg")));
    EXPECT_NEAR(third.x, 0, kPosition);
    EXPECT_NEAR(third.width, 100, kPosition);

    const CKS_ImageInfo& moved = place("page4", {200, 0, 0, -100, -50, 300});
    EXPECT_EQ(platform::loadImage(moved.filePath).width(), 300);
    {
        PlacedPictureCache scoped;  // the cache's copies go with it
        scoped.setFolder(temp.file("scoped"));
        for (const char* name : {"a", "b"}) {
            CKS_ImageInfo& record = newRecord(acrossLeftEdge);
            record.filePath = temp.file(std::string(name) + ".jpg");
            ASSERT_TRUE(platform::writeFile(record.filePath, jpegBytes));
            ASSERT_TRUE(computePlacement(record, &scoped));
        }
        EXPECT_TRUE(platform::isDirectory(temp.file("scoped")));
    }
    EXPECT_FALSE(platform::isDirectory(temp.file("scoped")));
}

TEST_F(PlacementTest, PageSizedClipLeavesTheFileUntouched) {
    CKS_ImageInfo& record = newRecord({100, 0, 0, -50, 10, 772});
    record.filePath = writePicture("page.png", 20, 10);
    const std::string before = testing::fileBytes(record.filePath);
    addRectangleClip(record, 0, 0, kPageWidth - 1, kPageHeight - 2);
    ASSERT_TRUE(computePlacement(record));
    EXPECT_EQ(testing::fileBytes(record.filePath), before);
    EXPECT_NEAR(record.width, 100, kPosition);
}

TEST_F(PlacementTest, SmallerClipGivesTheClipBoxWithTransparencyOutsideTheShape) {
    CKS_ImageInfo& record = newRecord({100, 0, 0, -100, 100, 300});  // 100 x 100 at (100, 200)
    record.filePath = writePicture("clip.png", 100, 100);
    // A triangle inside the picture's left half, with its bounding box as clip box.
    RecordedClipPaths clips;
    clips.addSubpath({{110, 210}, {150, 210}, {110, 290}});
    clips.copyTo(record);
    record.clipBox = {110, 210, 150, 290};
    ASSERT_TRUE(computePlacement(record));
    EXPECT_NEAR(record.x, 110, kPosition);
    EXPECT_NEAR(record.y, 210, kPosition);
    EXPECT_NEAR(record.width, 40, kPosition);
    EXPECT_NEAR(record.height, 80, kPosition);
    EXPECT_EQ(record.rotation, 0);
    const ImageSurface clipped = platform::loadImage(record.filePath);
    ASSERT_TRUE(clipped.valid());
    ASSERT_EQ(clipped.format(), PixelFormat::Argb32);
    EXPECT_EQ(clipped.width(), 40);
    EXPECT_EQ(clipped.height(), 80);
    EXPECT_EQ(clipped.pixel(5, 5).a, 255);  // inside the triangle
    EXPECT_EQ(clipped.pixel(5, 5).r, 255);
    EXPECT_EQ(clipped.pixel(35, 70).a, 0);  // outside it
}

TEST_F(PlacementTest, ClipDrawsARotatedPictureTurnedAndResetsRotation) {
    // Turned a quarter and mirrored: the picture's top row (green) ends up on the left, its left
    // half (red) at the top.
    CKS_ImageInfo& record = newRecord({0, 100, -100, 0, 300, 200});
    record.filePath = writePicture("turned.png", 100, 100);
    addRectangleClip(record, 200, 200, 300, 300);
    ASSERT_TRUE(computePlacement(record));
    EXPECT_EQ(record.rotation, 0);
    EXPECT_EQ(record.flipV, 0);
    const ImageSurface clipped = platform::loadImage(record.filePath);
    ASSERT_TRUE(clipped.valid());
    EXPECT_GT(clipped.pixel(0, 50).g, 200);   // left column: the former top row
    EXPECT_GT(clipped.pixel(50, 10).r, 200);  // top: the former left half, red
    EXPECT_GT(clipped.pixel(50, 90).b, 200);  // bottom: the former right half, blue
}

TEST_F(PlacementTest, UnreadableFileUnderAClipHidesThePictureAndSaysSo) {
    CKS_ImageInfo& record = newRecord({100, 0, 0, -100, 100, 300});
    record.filePath = temp.file("missing.png");
    addRectangleClip(record, 110, 210, 150, 290);
    EXPECT_FALSE(computePlacement(record));
    EXPECT_EQ(record.width, 0);
    EXPECT_TRUE(testing::anyErrorContains("Couldn't read image file '"));
}

TEST_F(PlacementTest, MergeUsesMaskLuminanceAsAlpha) {
    CKS_ImageInfo& image = newRecord({2, 0, 0, -2, 0, 100});
    CKS_ImageInfo& mask = newRecord({2, 0, 0, -2, 0, 100});
    image.filePath = writePicture("image.png", 4, 4);
    ImageSurface maskSurface(PixelFormat::Rgb24, 2, 2);  // half the image's size: scaled up
    maskSurface.setPixel(0, 0, Rgba{255, 255, 255, 255});
    maskSurface.setPixel(1, 0, Rgba{0, 0, 0, 255});
    maskSurface.setPixel(0, 1, Rgba{128, 128, 128, 255});
    maskSurface.setPixel(1, 1, Rgba{255, 0, 0, 255});
    mask.filePath = temp.file("mask.png");
    ASSERT_TRUE(platform::savePng(maskSurface, mask.filePath));
    image.width = image.height = mask.width = mask.height = 2;
    image.maskPairFlag = mask.maskPairFlag = 1;

    mergeSoftMaskPairs(records);
    EXPECT_EQ(image.maskPairFlag, 0);
    EXPECT_EQ(mask.maskPairFlag, 1);
    const ImageSurface merged = platform::loadImage(image.filePath);
    ASSERT_TRUE(merged.valid());
    ASSERT_EQ(merged.width(), 4);
    EXPECT_EQ(merged.pixel(0, 0).a, 255);
    EXPECT_EQ(merged.pixel(0, 0).g, 255);  // colour stays the image's
    EXPECT_EQ(merged.pixel(3, 1).a, 0);
    EXPECT_EQ(merged.pixel(1, 3).a, 128);
    EXPECT_EQ(merged.pixel(3, 3).a, maskLuminance(255, 0, 0));
    EXPECT_EQ(merged.pixel(3, 3).b, 255);
}

// Pages that show the same soft-masked picture get a copy of the first page's merged file; a pair
// with other files, or whose earlier merged file is gone, is merged anew.
TEST_F(PlacementTest, MergeCacheCopiesTheMergedFileOfTheSameTwoFiles) {
    const std::string colourBytes = testing::fileBytes(writePicture("colour.png", 4, 4));
    auto savePlain = [](Rgba colour, const std::string& path) {
        ImageSurface surface(PixelFormat::Rgb24, 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) surface.setPixel(x, y, colour);
        return platform::savePng(surface, path);
    };
    ASSERT_TRUE(savePlain(Rgba{128, 128, 128, 255}, temp.file("grey.png")));
    ASSERT_TRUE(savePlain(Rgba{255, 255, 255, 255}, temp.file("white.png")));
    MergedPictureCache cache;
    auto mergePage = [&](const std::string& page, const std::string& maskFile) {
        CKS_ImageInfo& image = newRecord({2, 0, 0, -2, 0, 100});
        CKS_ImageInfo& mask = newRecord({2, 0, 0, -2, 0, 100});
        image.filePath = temp.file(page + "-image.png");
        mask.filePath = temp.file(page + "-mask.png");
        EXPECT_TRUE(platform::writeFile(image.filePath, colourBytes));
        EXPECT_TRUE(platform::copyFile(temp.file(maskFile), mask.filePath));
        image.width = image.height = mask.width = mask.height = 2;
        image.maskPairFlag = mask.maskPairFlag = 1;
        mergeSoftMaskPairs({&image, &mask}, &cache);
        return image.filePath;
    };

    const std::string first = mergePage("page1", "grey.png");
    EXPECT_EQ(platform::loadImage(first).pixel(0, 0).a, 128);
    // Mark the first page's merged file: a later page that reuses it shows the mark.
    ASSERT_TRUE(savePlain(Rgba{1, 2, 3, 255}, first));
    const std::string marked = testing::fileBytes(first);

    EXPECT_EQ(testing::fileBytes(mergePage("page2", "grey.png")), marked);
    EXPECT_EQ(platform::loadImage(mergePage("page3", "white.png")).pixel(0, 0).a, 255);  // another mask
    ASSERT_EQ(std::remove(first.c_str()), 0);
    const std::string again = mergePage("page4", "grey.png");  // the cached file is gone
    EXPECT_EQ(platform::loadImage(again).pixel(0, 0).a, 128);
    EXPECT_EQ(platform::loadImage(mergePage("page5", "grey.png")).pixel(0, 0).a, 128);
}

TEST_F(PlacementTest, FlaggedImageThatIsTheLastRecordIsShownUnmerged) {
    CKS_ImageInfo& image = newRecord({2, 0, 0, -2, 0, 100});
    image.filePath = writePicture("alone.png", 4, 4);
    image.width = image.height = 2;
    image.maskPairFlag = 1;
    const std::string before = testing::fileBytes(image.filePath);
    mergeSoftMaskPairs(records);
    EXPECT_EQ(image.maskPairFlag, 0);
    EXPECT_EQ(testing::fileBytes(image.filePath), before);
}

TEST(MaskLuminance, UsesTheFloatWeightsAndStaysWithinAByte) {
    const struct {
        int r, g, b, expected;
    } cases[] = {
        {255, 255, 255, 255}, {0, 0, 0, 0},         {255, 0, 0, 76},  {0, 255, 0, 149},
        {0, 0, 255, 29},      {128, 128, 128, 128}, {10, 20, 30, 18},
    };
    for (const auto& c : cases) EXPECT_EQ(maskLuminance(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

}  // namespace
}  // namespace tessaly
