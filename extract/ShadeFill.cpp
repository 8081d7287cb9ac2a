#include "extract/ShadeFill.h"

#include <cairo.h>

#include <algorithm>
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

void addStop(cairo_pattern_t* pattern, double offset, const std::array<std::uint8_t, 3>& rgb) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, rgb[0] / kChannelScale, rgb[1] / kChannelScale,
                                     rgb[2] / kChannelScale);
}

}  // namespace

bool isDrawableAxialFill(const AxialFill& fill) {
    if (!(fill.width >= kMinShadeBoxSide) || !(fill.height >= kMinShadeBoxSide)) return false;
    const double length = std::hypot(double{fill.end.x} - fill.start.x, double{fill.end.y} - fill.start.y);
    return std::isfinite(length) && length >= kMinGradientLength;
}

bool axialFillSizeAllowed(const AxialFill& fill) {
    // Compared as doubles first: a side beyond the limit may not even fit an integer.
    constexpr double kMaxSide = platform::kMaxSurfaceSide;
    if (!(fill.width < kMaxSide + 1) || !(fill.height < kMaxSide + 1)) return false;
    return platform::surfaceSizeAllowed(static_cast<std::int64_t>(fill.width), static_cast<std::int64_t>(fill.height));
}

bool writeAxialFill(const AxialFill& fill, const std::string& path) {
    if (!isDrawableAxialFill(fill) || !axialFillSizeAllowed(fill)) return false;
    const bool opaque = fill.extendStart && fill.extendEnd;
    ImageSurface surface(opaque ? PixelFormat::Rgb24 : PixelFormat::Argb32, static_cast<int>(fill.width),
                         static_cast<int>(fill.height));
    if (!surface.valid()) return false;
    cairo_pattern_t* gradient = cairo_pattern_create_linear(fill.start.x - fill.x, fill.start.y - fill.y,
                                                            fill.end.x - fill.x, fill.end.y - fill.y);
    addStop(gradient, 0, fill.startRGB);
    addStop(gradient, 1, fill.endRGB);
    cairo_pattern_set_extend(gradient, opaque ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_t* cr = cairo_create(surface.cairoSurface());
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_pattern_destroy(gradient);
    return platform::savePng(surface, path);
}

bool clipShadeFill(CKS_ImageInfo& record, const std::vector<PathElement>& pending) {
    if (record.placed != 1 || pending.empty()) return true;
    std::vector<PathElement> elements = pending;
    const int n = static_cast<int>(elements.size());
    if (n >= kRectangleElements) {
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
        if (element.elementKind == PathElement::kMoveTo || subpaths.empty()) subpaths.emplace_back();
        if (element.elementKind == PathElement::kCurveTo) {
            const auto samples = sampleBezier(current, element.points[0], element.points[1], element.points[2]);
            subpaths.back().insert(subpaths.back().end(), samples.begin(), samples.end());
            current = element.points[2];
        } else {
            const PathPoint point = element.points[0];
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
    cairo_t* cr = cairo_create(result.cairoSurface());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    constexpr double kOnePixelPerPoint = 1.0;
    for (const auto& points : subpaths) traceClipSubpath(cr, points, xMin, yMin, kOnePixelPerPoint);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture.cairoSurface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return rewritePicture(record, result);
}

}  // namespace tessaly
