#include "pptx/PaintedOverlap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace tessaly::pptx {

namespace {

using Box = KSPPTXShape::Box;

// The overlap of two boxes; width or height not positive when they do not overlap.
Box intersection(const Box& a, const Box& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// One path of a freeform as it is painted, widened by `clearance` points all round.
struct Painted {
    const KSPPTXFreeform& freeform;
    const std::vector<FreeformPoint>& points;
    float clearance = 0;
};

bool isThin(const KSPPTXFreeform& f, const Box& extent) {
    return !f.filled || std::min(extent.width, extent.height) < kThinPathSide;
}

Box grown(const Box& b, float by) { return {b.x - by, b.y - by, b.width + 2 * by, b.height + 2 * by}; }

bool hasThinOutline(const KSPPTXFreeform& f) { return f.filled && f.stroked && f.lineWidth <= kWidestThinOutline; }

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Paint boxes are measured on a grid of this many pixels per point (within cairo's coordinate
// range for pages up to the format's 200 inches).
constexpr double kExtentsPixelsPerPoint = 64.0;

void tracePath(cairo_t* cr, const std::vector<FreeformPoint>& points) {
    for (const FreeformPoint& point : points) {
        if (point.isMove)
            cairo_move_to(cr, point.x, point.y);
        else
            cairo_line_to(cr, point.x, point.y);
        if (point.closeAfter) cairo_close_path(cr);
    }
}

// Sets the line of a stroke: the freeform's own (at least kThinnestStroke wide) when `outlined`,
// widened by `clearance` points all round, which reaches round ends and corners.
void setStroke(cairo_t* cr, const KSPPTXFreeform& freeform, bool outlined, float clearance) {
    const double line = outlined ? std::max(freeform.lineWidth, kThinnestStroke) : 0.0;
    cairo_set_line_width(cr, line + 2.0 * clearance);
    if (clearance > 0) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    } else {
        cairo_set_line_cap(cr, freeform.lineCap == 1   ? CAIRO_LINE_CAP_ROUND
                               : freeform.lineCap == 2 ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_BUTT);
    }
}

// The coverage of one path's paint (its fill, and its stroke unless `withOutline` is false, grown
// by its clearance) over `area`, `scale` pixels per point, in an 8-bit alpha surface of `width` x
// `height`.
Surface coverage(const Painted& painted, const Box& area, double scale, int width, int height, bool withOutline) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -area.x, -area.y);
    drawPaint(cr, painted.freeform, painted.points, withOutline, painted.clearance);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

// `touchWidth` (points) is how far the second path's paint can reach into the first's clearance:
// the clearance, or the second path's thickness when it is thinner.
bool pathsOverlap(const Painted& a, const Painted& b, const Box& area, double touchWidth) {
    const double scale =
        std::min(kOverlapPixelsPerPoint, kMaxOverlapSide / static_cast<double>(std::max(area.width, area.height)));
    const int width = std::max(1, static_cast<int>(std::ceil(area.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(area.height * scale)));
    // Facets outlined against seams are compared by their fills; anything else by all its paint.
    const bool withOutlines = !(hasThinOutline(a.freeform) && hasThinOutline(b.freeform));
    const Surface first = coverage({a.freeform, a.points, 0}, area, scale, width, height, withOutlines);
    const Surface second = coverage(b, area, scale, width, height, withOutlines);
    // The first path's clearance ring, when the pair needs one.
    const Surface ring =
        a.clearance > 0 ? coverage(a, area, scale, width, height, withOutlines) : Surface(nullptr);
    if (cairo_surface_status(first.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(second.get()) != CAIRO_STATUS_SUCCESS ||
        (ring && cairo_surface_status(ring.get()) != CAIRO_STATUS_SUCCESS))
        return true;  // cannot tell: keep the order
    const int stride = cairo_image_surface_get_stride(first.get());
    const unsigned char* p = cairo_image_surface_get_data(first.get());
    const unsigned char* q = cairo_image_surface_get_data(second.get());
    const unsigned char* r = ring ? cairo_image_surface_get_data(ring.get()) : nullptr;
    const int threshold = static_cast<int>(kOverlapCoverageSum * 255);
    // Pixels where the second path's paint lies within the first's clearance: the length along
    // which they touch is their area over the width of that strip.
    const double maxTouchPixels = kLongestTouch * touchWidth * scale * scale;
    long touchPixels = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * stride + x;
            if (p[i] + q[i] > threshold) return true;
            if (r && r[i] + q[i] > threshold && ++touchPixels > maxTouchPixels) return true;
        }
    return false;
}

}  // namespace

void drawPaint(cairo_t* cr, const KSPPTXFreeform& freeform, const std::vector<FreeformPoint>& points,
               bool withOutline, float clearance) {
    tracePath(cr, points);
    if (freeform.filled) cairo_fill_preserve(cr);
    const bool outlined = freeform.stroked && withOutline;
    if (outlined || clearance > 0) {
        setStroke(cr, freeform, outlined, clearance);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

std::optional<KSPPTXShape::Box> paintBox(cairo_t* scratch, const KSPPTXFreeform& freeform,
                                         const std::vector<FreeformPoint>& points) {
    if (points.empty() || !(freeform.filled || freeform.stroked)) return std::nullopt;
    cairo_save(scratch);
    cairo_identity_matrix(scratch);
    // Extents come out on the device grid: a fine one, so that they do not grow by a whole point.
    cairo_scale(scratch, kExtentsPixelsPerPoint, kExtentsPixelsPerPoint);
    tracePath(scratch, points);
    double left = 0, top = 0, right = 0, bottom = 0;
    if (freeform.stroked) {
        setStroke(scratch, freeform, true, 0);
        cairo_stroke_extents(scratch, &left, &top, &right, &bottom);
    }
    if (freeform.filled) {
        double fillLeft = 0, fillTop = 0, fillRight = 0, fillBottom = 0;
        cairo_fill_extents(scratch, &fillLeft, &fillTop, &fillRight, &fillBottom);
        if (freeform.stroked) {
            left = std::min(left, fillLeft);
            top = std::min(top, fillTop);
            right = std::max(right, fillRight);
            bottom = std::max(bottom, fillBottom);
        } else {
            left = fillLeft, top = fillTop, right = fillRight, bottom = fillBottom;
        }
    }
    cairo_new_path(scratch);
    cairo_restore(scratch);
    if (cairo_status(scratch) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return KSPPTXShape::Box{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                            static_cast<float>(bottom - top)};
}

const std::vector<FreeformPoint>& pathPoints(const KSPPTXFreeform& freeform, size_t path) {
    return path == 0 ? freeform.points : freeform.morePaths[path - 1];
}

std::vector<PathExtent> pathExtents(const KSPPTXFreeform& freeform) {
    std::vector<PathExtent> extents;
    const float grow = freeform.stroked ? std::max(freeform.lineWidth, kThinnestStroke) / 2 : 0.0f;
    for (size_t path = 0; path <= freeform.morePaths.size(); ++path) {
        const std::vector<FreeformPoint>& points = pathPoints(freeform, path);
        if (points.empty()) continue;
        float left = points[0].x, top = points[0].y, right = left, bottom = top;
        for (const FreeformPoint& point : points) {
            left = std::min(left, point.x);
            top = std::min(top, point.y);
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
        extents.push_back({{left - grow, top - grow, right - left + 2 * grow, bottom - top + 2 * grow}, path});
    }
    return extents;
}

bool paintOverlaps(const KSPPTXFreeform& a, const std::vector<PathExtent>& aPaths, const KSPPTXFreeform& b,
                   const std::vector<PathExtent>& bPaths) {
    for (const PathExtent& first : aPaths)
        for (const PathExtent& second : bPaths) {
            // The first path is widened by the clearance the pair needs.
            const float clearance = isThin(a, first.box) || isThin(b, second.box) ? kTouchClearance : 0;
            const Box area = intersection(grown(first.box, clearance), second.box);
            if (!(area.width > 0 && area.height > 0)) continue;
            const double touchWidth = std::min<double>(kTouchClearance, std::min(second.box.width, second.box.height));
            if (pathsOverlap({a, pathPoints(a, first.path), clearance}, {b, pathPoints(b, second.path), 0}, area,
                             touchWidth))
                return true;
        }
    return false;
}

}  // namespace tessaly::pptx
