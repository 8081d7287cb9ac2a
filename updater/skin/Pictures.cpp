/*
 * Draws the updater's pictures with Cairo and writes them under fixed names into the given folder.
 * The still pictures pass a drawing callback to writePng, and both notices share drawNotice, which
 * differs only in badge, mark and texts. The loading animation takes a longer path: each frame is
 * painted on a memory surface, reduced to palette indices, and the collected frames are encoded as
 * one GIF. The writers share only constants, so they can run in any order.
 */
#include "updater/skin/Pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/FileSystem.h"
#include "updater/skin/GifWriter.h"
#include "skin/Canvas.h"

namespace updrift_skin {

namespace {

using skin::kPi;
using skin::makeFolders;
using skin::rgb;
using skin::Rgb;
using skin::setColor;
using skin::writePng;

// The program's palette: the dialog background, its text colour, and the skin's blue and orange.
constexpr Rgb kBackground = rgb(240, 240, 240);
constexpr Rgb kText = rgb(102, 92, 92);
constexpr Rgb kLightBlue = skin::palette::kLightBlue;
constexpr Rgb kBlue = skin::palette::kBlue;
constexpr Rgb kOrange = skin::palette::kOrange;
constexpr Rgb kGreen = rgb(46, 160, 67);
constexpr Rgb kRed = rgb(208, 52, 44);
constexpr Rgb kWhite = skin::palette::kWhite;

// One line of text with its left edge at x (its middle when `centred`) and its middle at centerY.
void drawLine(cairo_t* cr, const std::string& text, double points, bool bold, Rgb color, double x, double centerY,
              bool centred = false) {
    // Rounding down keeps the left edge on a whole pixel: a width of 101 centred on 76 gives 25.5,
    // so the text starts at 25.
    if (centred) x = std::floor(x - skin::measure(text, points, bold).width / 2.0);
    skin::text(cr, text, points, bold, color, x, centerY);
}

// Two arrows chasing each other round a circle: the update sign.
void drawUpdateSign(cairo_t* cr, double cx, double cy, double radius, Rgb color) {
    setColor(cr, color);
    cairo_set_line_width(cr, radius / 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int half = 0; half < 2; ++half) {
        // Each arc covers 135 degrees and the second starts half a turn after the first, which
        // leaves 45 degrees between them for the arrowheads.
        const double start = half * kPi + kPi / 8, end = start + kPi * 3 / 4;
        // Without an empty path, cairo_arc would first draw a straight line from any current point
        // to the start of the arc.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, start, end);
        cairo_stroke(cr);
        const double tipX = cx + radius * std::cos(end), tipY = cy + radius * std::sin(end);
        // Angles grow clockwise on the screen because y points down, so the tangent in the drawing
        // direction is a quarter turn ahead of the radius.
        const double along = end + kPi / 2;  // direction of travel at the arrow's end
        const double head = radius / 2.2;
        cairo_move_to(cr, tipX + head * std::cos(along), tipY + head * std::sin(along));
        // The two back corners lie 135 degrees to either side of the direction of travel, which
        // makes the head a triangle around the arc's end.
        cairo_line_to(cr, tipX + head * 0.8 * std::cos(along + kPi * 0.75),
                      tipY + head * 0.8 * std::sin(along + kPi * 0.75));
        cairo_line_to(cr, tipX + head * 0.8 * std::cos(along - kPi * 0.75),
                      tipY + head * 0.8 * std::sin(along - kPi * 0.75));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Paints a whole notice: background, round badge with its mark, then title and detail. The mark
// callback draws in white around the origin (0, 0), which is moved to the badge's centre, and must
// fit within the badge radius of 18.
void drawNotice(cairo_t* cr, Rgb badge, const std::function<void(cairo_t*)>& mark, const std::string& title,
                const std::string& detail) {
    setColor(cr, kBackground);
    cairo_paint(cr);
    constexpr double kBadgeRadius = 18, kBadgeX = 26, kBadgeY = kNoticeHeight / 2.0;
    setColor(cr, badge);
    cairo_arc(cr, kBadgeX, kBadgeY, kBadgeRadius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kBadgeX, kBadgeY);
    setColor(cr, kWhite);
    mark(cr);
    // Undoes the shifted origin along with the line width and cap set by the mark; the texts below
    // are placed in picture coordinates.
    cairo_restore(cr);
    drawLine(cr, title, 10, true, kText, 56, 20);
    drawLine(cr, detail, 8.5, false, kText, 56, 40);
}

}  // namespace

bool writeSidePicture(const std::string& folder) {
    return writePng(folder + "LEFTMAINPIC.png", kSidePictureWidth, kSidePictureHeight, [](cairo_t* cr) {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kSidePictureHeight);
        cairo_pattern_add_color_stop_rgb(gradient, 0, kBlue.r, kBlue.g, kBlue.b);
        cairo_pattern_add_color_stop_rgb(gradient, 1, kLightBlue.r, kLightBlue.g, kLightBlue.b);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        // The context keeps its own reference to the pattern while it is the source, so this
        // releases only the local one.
        cairo_pattern_destroy(gradient);
        setColor(cr, kWhite);
        cairo_arc(cr, kSidePictureWidth / 2.0, 96, 44, 0, 2 * kPi);
        cairo_fill(cr);
        drawUpdateSign(cr, kSidePictureWidth / 2.0, 96, 26, kOrange);
        drawLine(cr, "Updrift", 16, true, kWhite, kSidePictureWidth / 2.0, 172, true);
        drawLine(cr, "Tessaly updates", 9, false, kWhite, kSidePictureWidth / 2.0, 198, true);
    });
}

bool writeNoReleaseNotice(const std::string& folder) {
    return writePng(folder + "NORELEASE.png", kNoticeWidth, kNoticeHeight, [](cairo_t* cr) {
        drawNotice(
            cr, kGreen,
            [](cairo_t* c) {
                cairo_set_line_width(c, 4);
                cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(c, -8, 0);
                cairo_line_to(c, -2, 7);
                cairo_line_to(c, 9, -7);
                cairo_stroke(c);
            },
            "No new release available", "You already have the latest version.");
    });
}

bool writeErrorNotice(const std::string& folder) {
    return writePng(folder + "ERRORPIC.png", kNoticeWidth, kNoticeHeight, [](cairo_t* cr) {
        drawNotice(
            cr, kRed,
            [](cairo_t* c) {
                cairo_set_line_width(c, 4);
                cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(c, 0, -9);
                cairo_line_to(c, 0, 3);
                cairo_stroke(c);
                cairo_arc(c, 0, 9, 2.5, 0, 2 * kPi);
                cairo_fill(c);
            },
            "Download failed", "The update could not be downloaded.");
    });
}

bool writeLoadingAnimation(const std::string& folder) {
    // Palette: 16 steps from the background to the text colour; each pixel takes the nearest step.
    GifPalette palette;
    for (int i = 0; i < kGifPaletteSize; ++i) {
        // Step 0 is exactly the background and step 15 exactly the text colour. Step 5 has t =
        // 1/3, so its red is 240 - 138 / 3 = 194.
        const double t = i / double(kGifPaletteSize - 1);
        auto mix = [t](double a, double b) { return static_cast<std::uint8_t>(std::lround((a + (b - a) * t) * 255)); };
        palette[i] = {mix(kBackground.r, kText.r), mix(kBackground.g, kText.g), mix(kBackground.b, kText.b)};
    }
    // With one dot per frame, the lead dot moves one place each frame and is back at its start
    // when the GIF loops: 8 frames of 10 centiseconds make a turn of 0.8 seconds.
    constexpr int kDots = kLoadingFrames;
    constexpr int kDelayCentiseconds = 10;
    std::vector<GifFrame> frames;
    for (int frame = 0; frame < kLoadingFrames; ++frame) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kLoadingSize, kLoadingSize);
        cairo_t* cr = cairo_create(surface);
        setColor(cr, kBackground);
        cairo_paint(cr);
        for (int dot = 0; dot < kDots; ++dot) {
            // The lead dot is darkest; the ones behind it fade towards the background.
            const double strength = 1.0 - ((dot - frame + kDots) % kDots) / double(kDots);
            const double angle = 2 * kPi * dot / kDots;
            cairo_set_source_rgb(cr, kBackground.r + (kText.r - kBackground.r) * strength,
                                 kBackground.g + (kText.g - kBackground.g) * strength,
                                 kBackground.b + (kText.b - kBackground.b) * strength);
            // The dots reach 5.5 + 1.6 = 7.1 pixels from the centre at 8, so they stay inside the
            // 16-pixel picture.
            cairo_arc(cr, 8 + 5.5 * std::cos(angle), 8 + 5.5 * std::sin(angle), 1.6, 0, 2 * kPi);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        // Cairo requires a flush before the pixels are read directly, so that pending drawing has
        // reached memory.
        cairo_surface_flush(surface);
        GifFrame indices;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < kLoadingSize; ++y) {
            for (int x = 0; x < kLoadingSize; ++x) {
                // RGB24 stores a pixel as a 32-bit number in native byte order with green in bits
                // 8 to 15. Rows are stride bytes apart, which need not equal width * 4.
                const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                const double green = ((pixel >> 8) & 0xFF) / 255.0;
                // Reverses the palette mix. Every colour drawn lies on the line from background to
                // text colour, so one channel is enough to find the step: green 191 gives 49 / 148
                // = 0.33, times 15 rounds to step 5. The two colours must differ in green, or this
                // divides by zero.
                const double t = (kBackground.g - green) / (kBackground.g - kText.g);
                indices.indices.push_back(static_cast<std::uint8_t>(
                    std::clamp<long>(std::lround(t * (kGifPaletteSize - 1)), 0, kGifPaletteSize - 1)));
            }
        }
        // The pixel data belongs to the surface, so it is released only after the last read.
        cairo_surface_destroy(surface);
        frames.push_back(std::move(indices));
    }
    const std::string path = folder + "LOADING.gif";
    if (!makeFolders(path)) return false;
    return tessaly::platform::writeFile(
        path, encodeAnimatedGif(kLoadingSize, kLoadingSize, palette, frames, kDelayCentiseconds));
}

}  // namespace updrift_skin
