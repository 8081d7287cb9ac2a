#pragma once
// Shade fill pictures: the picture of a shaded area painted with a linear or radial gradient (or
// any Cairo pattern in shading space), and its cut to the shape of the pending clip path. No PDF
// core here: the shading hooks of the image collector work out the box, matrix, points and colours
// from the core's shading.

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/CKS_ImageInfo.h"
#include "records/PathElement.h"

namespace tessaly {

class PictureWriteFailures;

// One colour of a gradient at `offset` along it: 0 is the shading's first point (or circle), 1 its
// second; the shading's function domain is spread over that span.
struct GradientStop {
    double offset = 0;
    std::array<std::uint8_t, 3> rgb{};
};

// The box of a shade fill picture, in device points; one picture pixel is one point.
struct ShadeBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct GradientFill {
    enum class Shape { Axial, Radial };
    Shape shape = Shape::Axial;
    ShadeBox box;
    // Shading space to device space.
    std::array<double, 6> ctm{1, 0, 0, 1, 0, 0};
    // In shading space. Axial: x0 y0 x1 y1 (the last two entries unused); radial: x0 y0 r0 x1 y1 r1.
    std::array<double, 6> coords{};
    // Ascending offsets from 0 to 1; at least two.
    std::vector<GradientStop> stops;
    // Whether the shading continues its end colours beyond the first and last point (or circle).
    // Where it does not, the picture is transparent, as the shading paints nothing there.
    bool extendStart = true;
    bool extendEnd = true;
};

// Boxes narrower or lower than this many points give no picture (the bitmap would be empty).
inline constexpr double kMinShadeBoxSide = 1;
// Gradient axes shorter than this many device points give no usable gradient, so no picture.
inline constexpr double kMinGradientLength = 1e-3;

// True when the box is at least one point each way and its trunc(width) x trunc(height) pixels are
// within the bitmap limits (platform::surfaceSizeAllowed).
bool isDrawableShadeBox(const ShadeBox& box);
// True when the box's picture is beyond the bitmap limits (a huge page or clip): no picture.
bool shadeBoxTooLarge(const ShadeBox& box);

// True when the fill can be drawn: a drawable box, two stops or more, an invertible matrix and,
// for an axial fill, distinct points.
bool isDrawableGradientFill(const GradientFill& fill);

// Writes the gradient picture of trunc(width) x trunc(height) pixels as PNG: opaque when an axial
// fill extends both ways, with alpha otherwise. False when the fill is not drawable or the file
// cannot be written; the latter is noted in `failures` when given.
bool writeGradientFill(const GradientFill& fill, const std::string& path, PictureWriteFailures* failures = nullptr);

// Writes the picture of the box painted with a Cairo pattern given in shading space, `ctm` taking
// shading space to device space; the picture has alpha (the pattern may leave parts unpainted).
// The pattern's own matrix (shading space to the pattern's space: identity for gradients and
// meshes) is kept, after the map from picture pixels to shading space. The picture has
// `pixelsPerPoint` pixels (a whole number) to each point of the box. False when the box is not
// drawable, the picture beyond the bitmap limits, the matrix is not invertible or the file cannot
// be written; the latter is noted in `failures` when given.
bool writePatternPicture(const ShadeBox& box, const std::array<double, 6>& ctm, cairo_pattern_t* pattern,
                         const std::string& path, double pixelsPerPoint = 1, PictureWriteFailures* failures = nullptr);

// Cuts a placed picture (a shade fill) to the shape of the pending path elements: rectangles that
// served as clips are left out (the box already covers them), the rest is flattened into subpaths
// (curves sampled, moveTo and lineTo points limited to the page) and the picture is kept inside
// them (even-odd) and made transparent outside. Does nothing for other records or an empty list;
// the file is rewritten only when there is a shape to cut to. False when the file could not be
// read or written; the latter is noted in `failures` when given.
bool clipShadeFill(CKS_ImageInfo& record, const std::vector<PathElement>& pending,
                   PictureWriteFailures* failures = nullptr);

}  // namespace tessaly
