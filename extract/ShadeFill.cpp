/*
 * Paints gradients and other Cairo patterns into bitmaps of a box's size, saves them as PNG, and
 * cuts such a picture to a clip shape. Both writers check the box, create a surface and hand their
 * pattern to paintInShadingSpace, which sets the pattern's matrix so that the colours land where
 * the page's matrix puts them. Cutting is a separate, later step on the saved file: the picture is
 * loaded again, painted through the subpaths onto a transparent bitmap and written back.
 */
#include "extract/ShadeFill.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "records/Bezier.h"
#include "extract/ClipPaths.h"
#include "extract/PictureFiles.h"
#include "platform/ImageFiles.h"
#include "platform/ImageSurface.h"

namespace tessaly {

namespace {

using platform::ImageSurface;
using platform::PixelFormat;

constexpr int kRectangleElements = 4;
constexpr double kChannelScale = 255.0;

void addStop(cairo_pattern_t* pattern, double offset, const std::array<std::uint8_t, 3>& rgb, double alpha = 1) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, rgb[0] / kChannelScale, rgb[1] / kChannelScale,
                                      rgb[2] / kChannelScale, alpha);
}

// Saves the picture as PNG; a file that cannot be written is noted in `failures`.
bool savePicture(const ImageSurface& surface, const std::string& path, PictureWriteFailures* failures) {
    if (platform::savePng(surface, path)) return true;
    // errno is read straight after the failed save, since another call in between could overwrite
    // the reason.
    if (failures) failures->note(path, errno);
    return false;
}

cairo_matrix_t toCairo(const std::array<double, 6>& m) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m[0], m[1], m[2], m[3], m[4], m[5]);
    return matrix;
}

// The matrix from shading space to the pixels of the box's picture, `pixelsPerPoint` each way.
cairo_matrix_t shadingToPicture(const ShadeBox& box, const std::array<double, 6>& ctm, double pixelsPerPoint = 1) {
    cairo_matrix_t matrix = toCairo(ctm);
    // The box's corner is moved to pixel 0,0 before scaling, so the offset is still in points.
    // With box.x = 100 and 2 pixels per point, device x = 110 lands on pixel (110 - 100) * 2 = 20.
    matrix.x0 -= box.x;
    matrix.y0 -= box.y;
    cairo_matrix_t scale;
    cairo_matrix_init_scale(&scale, pixelsPerPoint, pixelsPerPoint);
    // cairo_matrix_multiply applies its first operand first: shading space to the box, then the
    // scale. Cairo allows the result to be one of the operands.
    cairo_matrix_multiply(&matrix, &matrix, &scale);
    return matrix;
}

bool invertible(const std::array<double, 6>& m) {
    // cairo_matrix_invert works in place, so it is tried on a copy and the caller's matrix stays
    // as it was.
    cairo_matrix_t matrix = toCairo(m);
    return cairo_matrix_invert(&matrix) == CAIRO_STATUS_SUCCESS;
}

// Paints the whole surface with a pattern given in shading space.
bool paintInShadingSpace(const ImageSurface& surface, const ShadeBox& box, const std::array<double, 6>& ctm,
                         cairo_pattern_t* pattern, double pixelsPerPoint = 1) {
    // Cairo's pattern matrix leads from the surface to the pattern, the reverse of drawing, hence
    // the inversion.
    cairo_matrix_t matrix = shadingToPicture(box, ctm, pixelsPerPoint);
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) return false;
    // Picture pixels to shading space, then on into the pattern's own space.
    cairo_matrix_t own;
    cairo_pattern_get_matrix(pattern, &own);
    cairo_matrix_t combined;
    cairo_matrix_multiply(&combined, &matrix, &own);
    // The pattern keeps this combined matrix afterwards. Painting the same pattern a second time
    // would take it for the pattern's own and apply the map twice.
    cairo_pattern_set_matrix(pattern, &combined);
    cairo_t* cr = cairo_create(surface.cairoSurface());
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // The status has to be read before the context is destroyed.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    return ok;
}

}  // namespace

bool isDrawableShadeBox(const ShadeBox& box) {
    // The negated comparisons also refuse a NaN side, which a plain `<` would let through.
    if (!(box.width >= kMinShadeBoxSide) || !(box.height >= kMinShadeBoxSide)) return false;
    return !shadeBoxTooLarge(box);
}

bool shadeBoxTooLarge(const ShadeBox& box) {
    // Compared as doubles first: a side beyond the limit may not even fit an integer.
    constexpr double kMaxSide = platform::kMaxSurfaceSide;
    // The limit is compared with + 1 because sides are truncated to pixels: a side half a point
    // over the limit still truncates to the limit and is allowed. NaN counts as too large, so the
    // casts below get values that fit.
    if (!(box.width < kMaxSide + 1) || !(box.height < kMaxSide + 1)) return true;
    return !platform::surfaceSizeAllowed(static_cast<std::int64_t>(box.width), static_cast<std::int64_t>(box.height));
}

bool isDrawableGradientFill(const GradientFill& fill) {
    if (!isDrawableShadeBox(fill.box) || fill.stops.size() < 2 || !invertible(fill.ctm)) return false;
    // A radial fill is not held to a minimum length: its two circles may share a centre and differ
    // in radius alone.
    if (fill.shape == GradientFill::Shape::Radial) return true;
    const auto& m = fill.ctm;
    const double dx = fill.coords[2] - fill.coords[0];
    const double dy = fill.coords[3] - fill.coords[1];
    // The axis is a direction, so the matrix's translation is left out. The length is in device
    // points: an axis 0.5 long under a scale of 0.001 measures 0.0005 and is refused.
    const double length = std::hypot(m[0] * dx + m[2] * dy, m[1] * dx + m[3] * dy);
    return std::isfinite(length) && length >= kMinGradientLength;
}

bool writeGradientFill(const GradientFill& fill, const std::string& path, PictureWriteFailures* failures) {
    if (!isDrawableGradientFill(fill)) return false;
    // Extended or not, a radial gradient may leave parts of the plane unpainted, so it gets an
    // alpha channel in either case.
    const bool opaque = fill.shape == GradientFill::Shape::Axial && fill.extendStart && fill.extendEnd;
    ImageSurface surface(opaque ? PixelFormat::Rgb24 : PixelFormat::Argb32, static_cast<int>(fill.box.width),
                         static_cast<int>(fill.box.height));
    if (!surface.valid()) return false;
    const auto& c = fill.coords;
    cairo_pattern_t* gradient = fill.shape == GradientFill::Shape::Axial
                                    ? cairo_pattern_create_linear(c[0], c[1], c[2], c[3])
                                    : cairo_pattern_create_radial(c[0], c[1], c[2], c[3], c[4], c[5]);
    // Padding continues the end stops; a transparent stop at an end that does not extend makes
    // everything beyond it transparent (stops at one offset keep their order: a sharp edge).
    constexpr double kTransparent = 0;
    if (!fill.extendStart) addStop(gradient, 0, fill.stops.front().rgb, kTransparent);
    for (const GradientStop& stop : fill.stops) addStop(gradient, std::clamp(stop.offset, 0.0, 1.0), stop.rgb);
    // Added after the colour stops because, of several stops at offset 1, the last one is what
    // padding continues. At the start the order is reversed for the same reason: the transparent
    // stop goes in first.
    if (!fill.extendEnd) addStop(gradient, 1, fill.stops.back().rgb, kTransparent);
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
    const bool painted = paintInShadingSpace(surface, fill.box, fill.ctm, gradient);
    cairo_pattern_destroy(gradient);
    return painted && savePicture(surface, path, failures);
}

bool writePatternPicture(const ShadeBox& box, const std::array<double, 6>& ctm, cairo_pattern_t* pattern,
                         const std::string& path, double pixelsPerPoint, PictureWriteFailures* failures) {
    // The pattern stays the caller's on every return; nothing here destroys it.
    if (!pattern || !isDrawableShadeBox(box) || !(pixelsPerPoint > 0)) return false;
    const ShadeBox pixels{0, 0, box.width * pixelsPerPoint, box.height * pixelsPerPoint};
    // The limits are checked again on the scaled size: a box of 3000 x 2000 points at 4 pixels per
    // point needs 12000 x 8000 pixels.
    if (shadeBoxTooLarge(pixels)) return false;
    ImageSurface surface(PixelFormat::Argb32, static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    if (!surface.valid()) return false;
    return paintInShadingSpace(surface, box, ctm, pattern, pixelsPerPoint) && savePicture(surface, path, failures);
}

bool clipShadeFill(CKS_ImageInfo& record, const std::vector<PathElement>& pending, PictureWriteFailures* failures) {
    if (record.placed != 1 || pending.empty()) return true;
    // Elements are marked as dropped in a copy, so the caller's pending path is unchanged.
    std::vector<PathElement> elements = pending;
    const int n = static_cast<int>(elements.size());
    if (n >= kRectangleElements) {
        // Slides a window of four elements over the path. A moveTo whose third successor is a
        // closing lineTo with the clip mark is taken for a rectangle; the two elements between are
        // not examined. A match jumps four elements on, anything else one.
        for (int p = 0; p + 3 < n;) {
            const PathElement& first = elements[static_cast<size_t>(p)];
            const PathElement& fourth = elements[static_cast<size_t>(p + 3)];
            if (first.elementKind == PathElement::kMoveTo && fourth.elementKind == PathElement::kLineTo &&
                fourth.closed && fourth.clipMark) {
                for (int i = p; i < p + kRectangleElements; ++i) elements[static_cast<size_t>(i)].dropped = 1;
                p += kRectangleElements;
            } else {
                ++p;
            }
        }
    }

    // One list of points per subpath; they are filled together with the even-odd rule.
    std::vector<std::vector<PathPoint>> subpaths;
    PathPoint current{};
    for (const PathElement& element : elements) {
        if (element.dropped) continue;
        // Also opens a subpath when the first element kept is not a moveTo, so back() below has
        // something to refer to.
        if (element.elementKind == PathElement::kMoveTo || subpaths.empty()) subpaths.emplace_back();
        if (element.elementKind == PathElement::kCurveTo) {
            const auto samples = sampleBezier(current, element.points[0], element.points[1], element.points[2]);
            subpaths.back().insert(subpaths.back().end(), samples.begin(), samples.end());
            current = element.points[2];
        } else {
            const PathPoint point = element.points[0];
            // Only the right and bottom page edges limit the point; negative coordinates pass.
            // `current` keeps the unlimited point, so on a page 612 wide a line to x = 650 is
            // stored as 612, yet a curve after it starts from 650.
            subpaths.back().push_back(PathPoint{std::min(point.x, static_cast<float>(record.pageWidth)),
                                                std::min(point.y, static_cast<float>(record.pageHeight))});
            current = point;
        }
    }
    if (subpaths.empty()) return true;

    ImageSurface picture = loadPicture(record);
    if (!picture.valid()) return false;
    ImageSurface result(PixelFormat::Argb32, picture.width(), picture.height());
    if (!result.valid()) return true;  // keep the uncut picture
    const double xMin = record.clipBox[0];
    const double yMin = record.clipBox[1];
    // The picture's resolution, as its record gives it.
    const double boxWidth = record.clipBox[2] - record.clipBox[0];
    // The recorded pixel width is not truncated, so the division gives back the scale used for
    // drawing: a box 100.5 wide at 2 pixels per point records 201, and 201 / 100.5 = 2.
    const double pixelsPerPoint = boxWidth > 0 && record.pixelWidth > 0 ? record.pixelWidth / boxWidth : 1.0;
    cairo_t* cr = cairo_create(result.cairoSurface());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The subpaths are gathered into one path and clipped once, so a subpath inside another makes
    // a hole. Clipping after each would keep just their intersection.
    for (const auto& points : subpaths) traceClipSubpath(cr, points, xMin, yMin, pixelsPerPoint);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture.cairoSurface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return rewritePicture(record, result, failures);
}

}  // namespace tessaly
