// The image library: encoder lookup, PNG and JPEG round trips, straight versus premultiplied
// alpha, and files that cannot be read.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ImageFiles.h"
#include "platform/ImageSurface.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::platform {
namespace {

using tessaly::testing::TempFolder;

TEST(ImageEncoders, FindsEncodersByTheirFormatWord) {
    // Matching ignores case and surrounding blanks but needs the whole word: " png " is found,
    // "PNGX" is not. In the rows that are not found the id is a filler, which the loop does not
    // compare.
    const struct {
        const char* word;
        bool found;
        ImageEncoderId id;
    } cases[] = {
        {"PNG", true, ImageEncoderId::Png},   {" png ", true, ImageEncoderId::Png}, {"jpg", true, ImageEncoderId::Jpeg},
        {"JPEG", true, ImageEncoderId::Jpeg}, {"tif", false, ImageEncoderId::Png},  {"bmp", false, ImageEncoderId::Png},
        {"", false, ImageEncoderId::Png},     {"PNGX", false, ImageEncoderId::Png},
    };
    for (const auto& c : cases) {
        ImageEncoderId id = ImageEncoderId::Png;
        EXPECT_EQ(findImageEncoder(c.word, id), c.found) << '"' << c.word << '"';
        if (c.found) {
            EXPECT_EQ(id, c.id) << c.word;
        }
    }
}

TEST(ImageSurfaceTest, StoresPremultipliedAndGivesBackStraightColour) {
    ImageSurface surface(PixelFormat::Argb32, 2, 1);
    ASSERT_TRUE(surface.valid());
    EXPECT_EQ(surface.pixel(0, 0).a, 0);  // a new bitmap with alpha is transparent
    surface.setPixel(1, 0, Rgba{200, 100, 50, 128});
    // Each colour is stored multiplied by alpha / 255: 200 * 128 / 255 gives 100, 100 gives 50 and
    // 50 gives 25. Alpha takes the top byte, followed by red, green and blue.
    EXPECT_EQ(surface.row(0)[1], (128u << 24) | (100u << 16) | (50u << 8) | 25u);
    const Rgba back = surface.pixel(1, 0);
    // Dividing by alpha again cannot restore what rounding lost: 100 * 255 / 128 is 199.2, not
    // 200, hence the tolerance of 1.
    EXPECT_NEAR(back.r, 200, 1);
    EXPECT_NEAR(back.g, 100, 1);
    EXPECT_NEAR(back.b, 50, 1);
    EXPECT_EQ(back.a, 128);

    EXPECT_FALSE(ImageSurface(PixelFormat::Rgb24, 0, 10).valid());
    // Ten rows of this width are a small picture, so it is the length of the side that is refused,
    // not the memory it needs.
    EXPECT_FALSE(ImageSurface(PixelFormat::Rgb24, 40000, 10).valid());
}

TEST(ImageSurfaceTest, SizesBeyondTheLimitsGiveNoSurface) {
    // The second row is the tallest picture that fits the byte limit at full width, with the
    // division rounded down; one more row of pixels is too many. The last row would come to 2^80
    // pixels, more than 64 bits hold, so the check cannot rest on a plain product of the sides.
    const struct {
        std::int64_t width, height;
        bool allowed;
    } cases[] = {
        {1, 1, true},
        {kMaxSurfaceSide, kMaxSurfaceBytes / kSurfaceBytesPerPixel / kMaxSurfaceSide, true},
        {kMaxSurfaceSide, kMaxSurfaceBytes / kSurfaceBytesPerPixel / kMaxSurfaceSide + 1, false},
        {kMaxSurfaceSide + 1, 1, false},
        {1, kMaxSurfaceSide + 1, false},
        {100000, 100000, false},
        {0, 10, false},
        {10, -1, false},
        {std::int64_t{1} << 40, std::int64_t{1} << 40, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(surfaceSizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
        // The constructor takes int, and a side of 2^40 would be cut to 0 by the cast, which tests
        // something else. Such rows check the size function alone. Zero and negative sides do
        // reach the constructor.
        if (!c.allowed && c.width <= INT32_MAX && c.height <= INT32_MAX) {
            const ImageSurface surface(PixelFormat::Argb32, static_cast<int>(c.width), static_cast<int>(c.height));
            EXPECT_FALSE(surface.valid()) << c.width << " x " << c.height;
        }
    }
}

TEST(ImageFilesTest, PngKeepsPixelsAndAlpha) {
    TempFolder temp;
    ImageSurface opaque(PixelFormat::Rgb24, 3, 2);
    // The last pixel of the last row shows a wrong row length or swapped sides, and its three
    // different colours show swapped channels: blue must come back as 3, not as 1.
    opaque.setPixel(2, 1, Rgba{1, 2, 3, 255});
    ASSERT_TRUE(savePng(opaque, temp.file("opaque.png")));
    const ImageSurface opaqueBack = loadImage(temp.file("opaque.png"));
    ASSERT_TRUE(opaqueBack.valid());
    EXPECT_EQ(opaqueBack.format(), PixelFormat::Rgb24);
    EXPECT_EQ(opaqueBack.width(), 3);
    EXPECT_EQ(opaqueBack.height(), 2);
    EXPECT_EQ(opaqueBack.pixel(2, 1).b, 3);

    ImageSurface translucent(PixelFormat::Argb32, 2, 2);
    translucent.setPixel(0, 0, Rgba{255, 0, 0, 255});
    translucent.setPixel(1, 1, Rgba{10, 200, 30, 64});
    ASSERT_TRUE(saveImage(translucent, temp.file("alpha.png"), ImageEncoderId::Png));
    const ImageSurface back = loadImage(temp.file("alpha.png"));
    ASSERT_TRUE(back.valid());
    // The format follows the file's contents: the picture without alpha came back as Rgb24, this
    // one keeps its alpha.
    EXPECT_EQ(back.format(), PixelFormat::Argb32);
    // This pixel was never set, so it has to stay transparent through the file.
    EXPECT_EQ(back.pixel(0, 1).a, 0);
    EXPECT_EQ(back.pixel(0, 0).r, 255);
    EXPECT_EQ(back.pixel(1, 1).a, 64);
    // At alpha 64 one stored step is worth about 4 in straight colour: 200 is stored as 50, and 50
    // * 255 / 64 gives 199.2.
    EXPECT_NEAR(back.pixel(1, 1).g, 200, 4);

    int width = 0, height = 0;
    ASSERT_TRUE(readImageSize(temp.file("alpha.png"), width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

TEST(ImageFilesTest, JpegIsReadByContentNotByName) {
    TempFolder temp;
    ImageSurface photo(PixelFormat::Rgb24, 32, 16);
    // A single colour over the whole picture has no edges for the lossy compression to blur, so a
    // pixel from the middle can be compared within 4.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) photo.setPixel(x, y, Rgba{200, 120, 40, 255});
    // Saved under a .png name: loading looks at the bytes.
    ASSERT_TRUE(saveImage(photo, temp.file("photo.png"), ImageEncoderId::Jpeg));
    const ImageSurface back = loadImage(temp.file("photo.png"));
    ASSERT_TRUE(back.valid());
    EXPECT_EQ(back.format(), PixelFormat::Rgb24);
    EXPECT_EQ(back.width(), 32);
    EXPECT_NEAR(back.pixel(16, 8).r, 200, 4);
    EXPECT_NEAR(back.pixel(16, 8).g, 120, 4);
    int width = 0, height = 0;
    ASSERT_TRUE(readImageSize(temp.file("photo.png"), width, height));
    EXPECT_EQ(height, 16);
}

TEST(ImageFilesTest, UnreadableFilesGiveNoSurface) {
    TempFolder temp;
    ASSERT_TRUE(writeFile(temp.file("text.png"), "not a picture"));
    ImageSurface good(PixelFormat::Rgb24, 40, 40);
    ASSERT_TRUE(savePng(good, temp.file("good.png")));
    ASSERT_TRUE(saveJpeg(good, temp.file("good.jpg"), 80));
    std::string png, jpeg;
    ASSERT_TRUE(readFile(temp.file("good.png"), png));
    ASSERT_TRUE(readFile(temp.file("good.jpg"), jpeg));
    // Both cut files still begin with a valid signature, so recognising the format is not enough:
    // the loader has to notice that data is missing and give no surface instead of a partly filled
    // one.
    ASSERT_TRUE(writeFile(temp.file("cut.png"), png.substr(0, png.size() / 2)));
    ASSERT_TRUE(writeFile(temp.file("cut.jpg"), jpeg.substr(0, 40)));

    for (const char* name : {"missing.png", "text.png", "cut.png", "cut.jpg"}) {
        EXPECT_FALSE(loadImage(temp.file(name)).valid()) << name;
    }
    int width = 0, height = 0;
    EXPECT_FALSE(readImageSize(temp.file("text.png"), width, height));
    EXPECT_FALSE(savePng(good, temp.file("no-such-folder/out.png")));
    // A default-constructed surface is invalid, and saving it must fail even though the folder can
    // be written to.
    EXPECT_FALSE(savePng(ImageSurface(), temp.file("invalid.png")));
}

// A picture that cannot be written gives false, and errno says why: the system's reason, whether
// the write fails while the rows are written (a large picture) or only when the file is closed (a
// small one, still in the stream's buffer); 0 when there was nothing the system refused.
TEST(ImageFilesTest, WritesThatFailSayWhyInErrno) {
    TempFolder temp;
    ImageSurface small(PixelFormat::Rgb24, 4, 4);
    ImageSurface large(PixelFormat::Argb32, 512, 512);
    // Varied colours keep the compressed file large. A plain picture could shrink until it fits
    // the stream's buffer and would then fail at closing, like the small one. The casts wrap at
    // 256: x = 100 gives 700, stored as 188.
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y,
                           Rgba{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(x * y),
                                static_cast<std::uint8_t>(y * 3), 200});
    large.markDirty();
    const struct {
        const char* name;
        const ImageSurface* surface;
        // On Linux, /dev/full can be opened for writing, but every write to it fails with ENOSPC,
        // so a full disk needs no special setup.
        std::string path;
        int error;
    } cases[] = {
        {"small picture, full disk", &small, "/dev/full", ENOSPC},
        {"large picture, full disk", &large, "/dev/full", ENOSPC},
        {"missing folder", &small, temp.file("no-such-folder/out"), ENOENT},
        {"no picture", nullptr, temp.file("invalid"), 0},
    };
    const ImageSurface invalid;
    for (const auto& c : cases) {
        const ImageSurface& surface = c.surface ? *c.surface : invalid;
        // Successful calls do not clear errno, so the save functions must set it themselves; in
        // the last row 0 has to replace this value.
        errno = EINTR;  // whatever an earlier call left
        EXPECT_FALSE(savePng(surface, c.path)) << c.name;
        EXPECT_EQ(errno, c.error) << c.name << ", PNG";
        // Set again because the PNG call has just left the expected error, which would hide a JPEG
        // call that sets nothing.
        errno = EINTR;
        EXPECT_FALSE(saveJpeg(surface, c.path, 90)) << c.name;
        EXPECT_EQ(errno, c.error) << c.name << ", JPEG";
    }
}

}  // namespace
}  // namespace tessaly::platform
