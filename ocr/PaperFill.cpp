#include "ocr/PaperFill.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tessaly::ocr {

namespace {

constexpr platform::Rgba kWhite{255, 255, 255, 255};
constexpr platform::Rgba kBlack{0, 0, 0, 255};
// Ink must differ from the paper by more than this (sum of the three channel differences, 0-765)
// to count as ink: JPEG noise on plain paper stays below it.
constexpr int kMinInkDifference = 48;
// The ink colour is the mean of the pixels within this fraction of the strongest difference: the
// cores of the strokes, not their anti-aliased edges.
constexpr int kInkCoreDivisor = 4;

int difference(const platform::Rgba& a, const platform::Rgba& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

PixelBox grownBox(const PixelBox& box, int by, int surfaceWidth, int surfaceHeight) {
    return PixelBox{std::max(0, box.left - by), std::max(0, box.top - by), std::min(surfaceWidth, box.right + by),
                    std::min(surfaceHeight, box.bottom + by)};
}

platform::Rgba paperColour(const platform::ImageSurface& page, const PixelBox& box, int ring) {
    const PixelBox inner = grownBox(box, 0, page.width(), page.height());
    const PixelBox outer = grownBox(box, ring, page.width(), page.height());
    std::array<std::vector<std::uint8_t>, 3> channels;
    for (int y = outer.top; y < outer.bottom; ++y) {
        const bool insideRows = y >= inner.top && y < inner.bottom;
        for (int x = outer.left; x < outer.right; ++x) {
            if (insideRows && x >= inner.left && x < inner.right) {
                x = inner.right - 1;  // skip the box itself
                continue;
            }
            const platform::Rgba c = page.pixel(x, y);
            channels[0].push_back(c.r);
            channels[1].push_back(c.g);
            channels[2].push_back(c.b);
        }
    }
    if (channels[0].empty()) return kWhite;
    std::array<std::uint8_t, 3> median{};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::uint8_t>& values = channels[static_cast<std::size_t>(i)];
        auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        median[static_cast<std::size_t>(i)] = *middle;
    }
    return platform::Rgba{median[0], median[1], median[2], 255};
}

platform::Rgba inkColour(const platform::ImageSurface& page, const PixelBox& box, platform::Rgba paper) {
    const PixelBox inside = grownBox(box, 0, page.width(), page.height());
    int strongest = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            strongest = std::max(strongest, difference(page.pixel(x, y), paper));
    if (strongest <= kMinInkDifference) return kBlack;
    const int floor = strongest - strongest / kInkCoreDivisor;
    long long red = 0, green = 0, blue = 0, count = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            const platform::Rgba c = page.pixel(x, y);
            if (difference(c, paper) < floor) continue;
            red += c.r;
            green += c.g;
            blue += c.b;
            ++count;
        }
    }
    return platform::Rgba{static_cast<std::uint8_t>(red / count), static_cast<std::uint8_t>(green / count),
                          static_cast<std::uint8_t>(blue / count), 255};
}

void fillBox(platform::ImageSurface& page, const PixelBox& box, platform::Rgba colour) {
    const PixelBox cut = grownBox(box, 0, page.width(), page.height());
    const std::uint32_t word = platform::packPixel(page.format(), colour);
    for (int y = cut.top; y < cut.bottom; ++y) std::fill(page.row(y) + cut.left, page.row(y) + cut.right, word);
    page.markDirty();
}

void sampleInkAndPaintOut(platform::ImageSurface& page, std::vector<RecognizedLine>& lines) {
    std::vector<std::pair<PixelBox, platform::Rgba>> fills;
    for (RecognizedLine& line : lines) {
        for (RecognizedWord& word : line.words) {
            const PixelBox erased = grownBox(word.box, kEraseMarginPixels, page.width(), page.height());
            const platform::Rgba paper = paperColour(page, erased);
            const platform::Rgba ink = inkColour(page, word.box, paper);
            word.inkRed = ink.r;
            word.inkGreen = ink.g;
            word.inkBlue = ink.b;
            fills.emplace_back(erased, paper);
        }
    }
    for (const auto& [box, paper] : fills) fillBox(page, box, paper);
}

}  // namespace tessaly::ocr
