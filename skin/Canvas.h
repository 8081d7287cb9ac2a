#pragma once
// Drawing helpers of the skin generator: one Cairo image surface per skin image, saved as PNG.

#include <cairo.h>

#include <functional>
#include <string>
#include "records/Geometry.h"

namespace skin {

using tessaly::kPi;

struct Rgb {
    double r, g, b;  // 0..1
};

constexpr Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The palette of the program's skin.
namespace palette {
constexpr Rgb kCaption = rgb(237, 239, 238);
constexpr Rgb kBorder = rgb(216, 220, 224);
constexpr Rgb kText = rgb(4, 4, 4);
constexpr Rgb kGreyText = rgb(128, 128, 128);
constexpr Rgb kDisabled = rgb(172, 176, 180);
constexpr Rgb kOrange = rgb(233, 148, 0);
constexpr Rgb kLightBlue = rgb(182, 225, 254);
constexpr Rgb kBlue = rgb(38, 120, 206);
constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr Rgb kIcon = rgb(84, 88, 92);
}  // namespace palette

enum class State { Normal, Hover, Down, Disabled };

// Creates the folders (with parents) that a file `path` lies in. False on failure.
bool makeFolders(const std::string& path);
// Creates the folder (with parents) and writes a w x h ARGB image drawn by `draw`. False on failure.
bool writePng(const std::string& path, int width, int height, const std::function<void(cairo_t*)>& draw);

void setColor(cairo_t* cr, Rgb color, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// Text in the program's face ("Tahoma", substituted by fontconfig), size in points.
struct TextSize {
    double width, height;
};
TextSize measure(const std::string& text, double points, bool bold);
// Draws one line with its left edge at x, vertically centred on centerY.
void text(cairo_t* cr, const std::string& text, double points, bool bold, Rgb color, double x, double centerY);

}  // namespace skin
