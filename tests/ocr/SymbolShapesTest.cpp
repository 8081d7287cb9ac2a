#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "ocr/OcrRecords.h"
#include "ocr/SymbolShapes.h"

namespace tessaly::ocr {
namespace {

using platform::ImageSurface;
using platform::PixelFormat;

// Text of 60 pixels to the em: a line whose ascenders rise 42 pixels (0.70 em).
constexpr double kEm = 60;

RecognizedLine lineOf(std::vector<RecognizedWord> words) {
    RecognizedLine line;
    line.box = {0, 0, 600, 60};
    line.baseline = 48;
    line.ascenderHeight = kEm * kAscenderInEm;
    line.words = std::move(words);
    return line;
}

RecognizedWord wordOf(const std::string& text, PixelBox box, std::vector<RecognizedSymbol> symbols = {},
                      double confidence = 90) {
    RecognizedWord word;
    word.text = text;
    word.box = box;
    word.symbols = std::move(symbols);
    word.confidence = confidence;
    return word;
}

// A page of one grey level with shapes drawn by `draw` in another.
template <typename Draw>
ImageSurface pageWith(double paper, double ink, Draw draw) {
    ImageSurface page(PixelFormat::Rgb24, 200, 100);
    cairo_t* cr = cairo_create(page.cairoSurface());
    cairo_set_source_rgb(cr, paper, paper, paper);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, ink, ink, ink);
    draw(cr);
    cairo_destroy(cr);
    page.flush();
    return page;
}

void disk(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
}

TEST(SymbolShapes, DashesAreToldApartByTheLengthOfTheirInk) {
    struct Case {
        PixelBox box;
        const char* dash;  // nullptr: too thick to be a dash
    } cases[] = {
        {{0, 30, 15, 35}, "-"},       // 0.25 em: hyphen
        {{0, 30, 23, 35}, "-"},       // 0.38 em: a typewriter hyphen
        {{0, 30, 30, 35}, "\u2013"},  // 0.5 em: en dash
        {{0, 30, 58, 35}, "\u2014"},  // 0.97 em: em dash
        {{0, 10, 32, 42}, nullptr},   // a cut that ran into the next letter
    };
    for (const Case& c : cases) {
        const char* dash = dashForBox(c.box, kEm);
        if (!c.dash)
            EXPECT_EQ(dash, nullptr) << c.box.width();
        else
            EXPECT_STREQ(dash, c.dash) << c.box.width();
    }
}

TEST(SymbolShapes, OnlyAFilledDiskIsABulletAndItsSizeNamesIt) {
    const ImageSurface page = pageWith(1.0, 0.0, [](cairo_t* cr) {
        disk(cr, 20, 20, 9);                  // 18 px = 0.3 em: text bullet
        disk(cr, 60, 20, 20);                 // 40 px = 0.67 em: black circle
        cairo_rectangle(cr, 90, 10, 18, 18);  // a square bullet
        cairo_fill(cr);
        cairo_set_line_width(cr, 3);  // an "e"-like ring with a bar
        cairo_arc(cr, 140, 20, 8, 0, 2 * 3.14159265358979);
        cairo_move_to(cr, 132, 20);
        cairo_line_to(cr, 148, 20);
        cairo_stroke(cr);
    });
    EXPECT_EQ(diskBullet(page, {11, 11, 29, 29}, kEm).value_or("none"), "\u2022");
    EXPECT_EQ(diskBullet(page, {40, 0, 80, 40}, kEm).value_or("none"), "\u25CF");
    EXPECT_FALSE(diskBullet(page, {90, 10, 108, 28}, kEm));
    EXPECT_FALSE(diskBullet(page, {130, 10, 150, 30}, kEm));
    EXPECT_FALSE(diskBullet(page, {160, 10, 178, 28}, kEm));  // blank paper
    EXPECT_FALSE(diskBullet(page, {11, 11, 29, 49}, kEm));    // not square

    // Light bullets on a dark slide are disks too.
    const ImageSurface dark = pageWith(0.1, 0.95, [](cairo_t* cr) { disk(cr, 20, 20, 9); });
    EXPECT_EQ(diskBullet(dark, {11, 11, 29, 29}, kEm).value_or("none"), "\u2022");
}

TEST(SymbolShapes, LinesTakeTheBulletsAndDashesTheInkShows) {
    const ImageSurface page = pageWith(1.0, 0.0, [](cairo_t* cr) { disk(cr, 20, 30, 9); });
    std::vector<RecognizedLine> lines{lineOf({
        wordOf("e", {11, 21, 29, 39}, {{"e", {11, 21, 29, 39}}}, 20),  // the bullet, unsure
        wordOf("\u2014", {40, 30, 70, 35}, {{"\u2014", {40, 30, 70, 35}}}),
        wordOf(
            "1-10", {80, 10, 160, 48},
            {{"1", {80, 10, 95, 48}}, {"-", {97, 30, 127, 35}}, {"1", {130, 10, 145, 48}}, {"0", {146, 10, 160, 48}}}),
        wordOf("well-known", {170, 10, 400, 48},
               {{"well", {170, 10, 260, 48}}, {"-", {262, 30, 276, 35}}, {"known", {278, 10, 400, 48}}}),
        // Characters that do not add up to the word's text are not trusted.
        wordOf("a-b", {410, 10, 480, 48}, {{"a", {410, 10, 430, 48}}, {"-", {432, 30, 462, 35}}}),
        wordOf("e", {500, 10, 520, 48}, {{"e", {500, 10, 520, 48}}}, 30),  // a real letter, unsure
    })};
    readSymbolShapes(page, lines);
    const std::vector<RecognizedWord>& words = lines[0].words;
    EXPECT_EQ(words[0].text, "\u2022");
    EXPECT_TRUE(words[0].readFromShape);
    EXPECT_EQ(words[1].text, "\u2013");
    EXPECT_EQ(words[2].text, "1\u201310");
    EXPECT_EQ(words[3].text, "well-known");
    EXPECT_EQ(words[4].text, "a-b");
    EXPECT_EQ(words[5].text, "e");
    EXPECT_FALSE(words[5].readFromShape);

    // Shapes vouch for themselves: the unsure bullet stays, the unsure letter goes.
    keepConfidentWords(lines);
    ASSERT_EQ(lines[0].words.size(), 5u);
    EXPECT_EQ(lines[0].words.front().text, "\u2022");
    EXPECT_EQ(lines[0].words.back().text, "a-b");
}

}  // namespace
}  // namespace tessaly::ocr
