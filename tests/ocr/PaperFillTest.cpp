#include <gtest/gtest.h>

#include <vector>

#include "ocr/PaperFill.h"

namespace tessaly::ocr {
namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;

constexpr Rgba kPaper{240, 230, 200, 255};
constexpr Rgba kInk{150, 20, 30, 255};

void paint(ImageSurface& surface, PixelBox box, Rgba colour) { fillBox(surface, box, colour); }

ImageSurface paperPage() {
    ImageSurface page(PixelFormat::Rgb24, 200, 100);
    paint(page, {0, 0, 200, 100}, kPaper);
    return page;
}

bool same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(PaperFill, PaperIsTheMedianOfTheRingAroundTheBox) {
    ImageSurface page = paperPage();
    const PixelBox word{50, 40, 90, 60};
    paint(page, word, kInk);
    page.setPixel(48, 38, Rgba{0, 0, 0, 255});  // a stray dot in the ring
    EXPECT_TRUE(same(paperColour(page, word), kPaper));
    // A box in the corner has a ring only where the page is.
    EXPECT_TRUE(same(paperColour(page, {0, 0, 10, 10}), kPaper));
    // Without any ring pixel (the box is the whole page) the paper is white.
    EXPECT_TRUE(same(paperColour(page, {0, 0, 200, 100}), Rgba{255, 255, 255, 255}));
}

TEST(PaperFill, InkIsTheColourOfTheStrokesNotOfTheirEdges) {
    ImageSurface page = paperPage();
    paint(page, {50, 40, 90, 60}, kInk);
    paint(page, {90, 40, 95, 60}, Rgba{195, 125, 115, 255});  // an anti-aliased edge, half way
    const Rgba ink = inkColour(page, {45, 35, 100, 65}, kPaper);
    EXPECT_TRUE(same(ink, kInk)) << int(ink.r) << ',' << int(ink.g) << ',' << int(ink.b);
    // Blank paper has no ink: black is taken.
    EXPECT_TRUE(same(inkColour(page, {0, 0, 20, 20}, kPaper), Rgba{0, 0, 0, 255}));
}

TEST(PaperFill, WordsArePaintedOutWithTheirPaperAndEverythingElseStays) {
    ImageSurface page = paperPage();
    paint(page, {20, 20, 60, 40}, kInk);                // the word
    paint(page, {0, 80, 200, 82}, Rgba{0, 0, 0, 255});  // a rule below it, outside its box
    RecognizedLine line;
    RecognizedWord word;
    word.text = "word";
    word.box = {20, 20, 60, 40};
    line.words.push_back(word);
    std::vector<RecognizedLine> lines{line};
    sampleInkAndPaintOut(page, lines);
    EXPECT_EQ(lines[0].words[0].inkRed, kInk.r);
    EXPECT_EQ(lines[0].words[0].inkGreen, kInk.g);
    EXPECT_EQ(lines[0].words[0].inkBlue, kInk.b);
    for (int y = 20 - kEraseMarginPixels; y < 40 + kEraseMarginPixels; ++y)
        for (int x = 20 - kEraseMarginPixels; x < 60 + kEraseMarginPixels; ++x)
            ASSERT_TRUE(same(page.pixel(x, y), kPaper)) << x << ',' << y;
    EXPECT_TRUE(same(page.pixel(100, 81), Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace tessaly::ocr
