#include "ocr/SymbolShapes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ocr/OcrRecords.h"
#include "extract/PicturePlacement.h"
#include "ocr/PaperFill.h"

namespace tessaly::ocr {

namespace {

constexpr const char* kHyphen = "-";
constexpr const char* kEnDash = "\u2013";
constexpr const char* kEmDash = "\u2014";
constexpr const char* kTextBullet = "\u2022";
constexpr const char* kLargeBullet = "\u25CF";

// Grey level with the Rec. 601 luma weights, as image masks are read.
int greyLevel(const platform::Rgba& c) { return maskLuminance(c.r, c.g, c.b); }

// The line's em in pixels: its font size with one point to the pixel.
double lineEm(const RecognizedLine& line) { return lineFontSize(line, 1.0); }

}  // namespace

const char* dashForBox(const PixelBox& box, double em) {
    if (box.empty() || box.height() > kThickestDashInEm * em) return nullptr;
    if (box.width() >= kShortestEmDashInEm * em) return kEmDash;
    if (box.width() >= kShortestEnDashInEm * em) return kEnDash;
    return kHyphen;
}

bool isDashText(const std::string& text) { return text == kHyphen || text == kEnDash || text == kEmDash; }

DiskInk diskInk(const platform::ImageSurface& page, const PixelBox& box) {
    const PixelBox inside = grownBox(box, 0, page.width(), page.height());
    if (inside.empty()) return {};
    // Each pixel's distance from the paper's grey level, read once.
    const int paper = greyLevel(paperColour(page, inside));
    std::vector<int> distance;
    distance.reserve(static_cast<std::size_t>(inside.width()) * static_cast<std::size_t>(inside.height()));
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            distance.push_back(std::abs(greyLevel(page.pixel(x, y)) - paper));
    const int strongest = *std::max_element(distance.begin(), distance.end());
    if (strongest < kMinInkContrast) return {};
    // Pixel centres against the inscribed circle (an ellipse when the box is not square).
    const double cx = (inside.left + inside.right) / 2.0, cy = (inside.top + inside.bottom) / 2.0;
    const double rx = inside.width() / 2.0, ry = inside.height() / 2.0;
    long inDisk = 0, inkInDisk = 0, inCorners = 0, inkInCorners = 0;
    std::size_t i = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const bool ink = 2 * distance[i++] > strongest;
            if (dx * dx + dy * dy <= 1.0) {
                ++inDisk;
                inkInDisk += ink;
            } else {
                ++inCorners;
                inkInCorners += ink;
            }
        }
    }
    DiskInk result;
    if (inDisk > 0) result.inside = static_cast<double>(inkInDisk) / inDisk;
    if (inCorners > 0) result.corners = static_cast<double>(inkInCorners) / inCorners;
    return result;
}

std::optional<std::string> diskBullet(const platform::ImageSurface& page, const PixelBox& box, double em) {
    if (box.empty()) return std::nullopt;
    const double aspect =
        static_cast<double>(std::max(box.width(), box.height())) / std::min(box.width(), box.height());
    if (aspect > kMaxDiskAspect) return std::nullopt;
    const DiskInk ink = diskInk(page, box);
    if (ink.inside < kMinDiskInkInside || ink.corners > kMaxDiskInkInCorners) return std::nullopt;
    const double diameter = (box.width() + box.height()) / 2.0;
    return std::string(diameter >= kSmallestLargeBulletInEm * em ? kLargeBullet : kTextBullet);
}

void readSymbolShapes(const platform::ImageSurface& page, std::vector<RecognizedLine>& lines) {
    for (RecognizedLine& line : lines) {
        const double em = lineEm(line);
        for (RecognizedWord& word : line.words) {
            // A word of one character: a bullet when its ink is a disk, a dash of its own length.
            if (word.symbols.size() <= 1) {
                const RecognizedSymbol only =
                    word.symbols.empty() ? RecognizedSymbol{word.text, word.box} : word.symbols[0];
                std::optional<std::string> reading;
                if (!isDashText(only.text))
                    reading = diskBullet(page, only.box, em);
                else if (const char* dash = dashForBox(only.box, em))
                    reading = dash;
                if (reading) {
                    word.text = *reading;
                    word.symbols = {{*reading, only.box}};
                    word.readFromShape = true;
                }
                continue;
            }
            // Dashes inside a longer word ("1-10", "—Alan"): only their length is corrected, and
            // only when the characters add up to the word's text.
            std::string joined;
            for (const RecognizedSymbol& symbol : word.symbols) joined += symbol.text;
            if (joined != word.text) continue;
            std::string rebuilt;
            for (RecognizedSymbol& symbol : word.symbols) {
                if (isDashText(symbol.text))
                    if (const char* dash = dashForBox(symbol.box, em)) symbol.text = dash;
                rebuilt += symbol.text;
            }
            word.text = rebuilt;
        }
    }
}

}  // namespace tessaly::ocr
