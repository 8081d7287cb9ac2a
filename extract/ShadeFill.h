#pragma once
// Gradient pictures for axial shadings: the picture of the shaded area with a two-colour linear
// gradient, and its cut to the shape of the pending clip path. No PDF core here: the shading hook
// of the image collector works out the box, points and colours from the core's shading.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/CKS_ImageInfo.h"
#include "records/PathElement.h"

namespace tessaly {

struct AxialFill {
    // The picture's box in device points; one picture pixel is one point.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Where the start and end colours lie, in device points.
    PathPoint start;
    PathPoint end;
    std::array<std::uint8_t, 3> startRGB{};
    std::array<std::uint8_t, 3> endRGB{};
    // Whether the shading continues its end colours beyond the start and end points. Where it
    // does not, the picture is transparent, as the shading paints nothing there.
    bool extendStart = true;
    bool extendEnd = true;
};

// Boxes narrower or lower than this many points give no picture (the bitmap would be empty).
inline constexpr double kMinShadeBoxSide = 1;
// Gradient points closer than this many points give no usable gradient, so no picture.
inline constexpr double kMinGradientLength = 1e-3;

// True when the fill can be drawn: a box of at least one point each way and distinct points.
bool isDrawableAxialFill(const AxialFill& fill);

// True when the picture of trunc(width) x trunc(height) pixels is within the bitmap limits
// (platform::surfaceSizeAllowed); a larger area (a huge page or clip) gives no picture.
bool axialFillSizeAllowed(const AxialFill& fill);

// Writes the gradient picture of trunc(width) x trunc(height) pixels as PNG. False when the fill
// is not drawable, its size is not allowed or the file cannot be written.
bool writeAxialFill(const AxialFill& fill, const std::string& path);

// Cuts a placed picture (a shade fill) to the shape of the pending path elements: rectangles that
// served as clips are left out (the box already covers them), the rest is flattened into subpaths
// (curves sampled, moveTo and lineTo points limited to the page) and the picture is kept inside
// them (even-odd) and made transparent outside. Does nothing for other records or an empty list;
// the file is rewritten only when there is a shape to cut to. False when the file could not be
// read or written.
bool clipShadeFill(CKS_ImageInfo& record, const std::vector<PathElement>& pending);

}  // namespace tessaly
