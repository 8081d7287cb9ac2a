#include "extract/ClipPaths.h"

#include <algorithm>
#include <cmath>

#include "records/Bezier.h"

namespace tessaly {

namespace {

// Fewest points a curve is reduced to when a subpath has to be squeezed into the capacity: the
// middle and the end of the curve.
constexpr int kMinCurvePoints = 2;

// Points one sample list of a curve adds after its start point.
constexpr int kFullCurvePoints = kBezierSampleCount - 1;

struct SubpathShape {
    int lines = 0;   // moveTo and lineTo points
    int curves = 0;  // curveTo elements
};

void appendCurve(std::vector<PathPoint>& out, PathPoint from, const PathElement& curve, int pointsPerCurve) {
    const auto samples = sampleBezier(from, curve.points[0], curve.points[1], curve.points[2]);
    if (pointsPerCurve >= kFullCurvePoints) {
        out.insert(out.end(), samples.begin() + 1, samples.end());
        return;
    }
    // Evenly spaced samples, always ending at the curve's end point.
    for (int i = 1; i <= pointsPerCurve; ++i) {
        const int index = i * kFullCurvePoints / pointsPerCurve;
        out.push_back(samples[static_cast<size_t>(index)]);
    }
}

// A clip subpath whose diagonal differs from the page size by less than this many points (after
// truncation) is the page itself.
constexpr int kPageSizedTolerance = 3;
constexpr size_t kDiagonalPoint = 2;

// First tolerance, in points, of the simplification of an outline longer than a record holds: a
// quarter point is below what a slide shows at 100 % zoom. It doubles until the outline fits.
constexpr double kSimplifyTolerance = 0.25;
// Beyond this many points of tolerance the outline is noise rather than a shape.
constexpr double kMaxSimplifyTolerance = 64;
constexpr size_t kMinSimplifiedPoints = 2;

// Douglas-Peucker simplification of a polyline: the points farther than `tolerance` points from
// the chord of their stretch are kept, recursively; the first and last points always are.
std::vector<PathPoint> douglasPeucker(const std::vector<PathPoint>& points, double tolerance) {
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> stretches{{0, points.size() - 1}};
    while (!stretches.empty()) {
        const auto [first, last] = stretches.back();
        stretches.pop_back();
        if (last <= first + 1) continue;
        const double ax = points[first].x, ay = points[first].y;
        const double dx = points[last].x - ax, dy = points[last].y - ay;
        const double length = std::hypot(dx, dy);
        double farthest = -1;
        size_t index = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double px = points[i].x - ax, py = points[i].y - ay;
            // Distance to the chord, or to its start when the chord has no length.
            const double distance = length > 0 ? std::fabs(dx * py - dy * px) / length : std::hypot(px, py);
            if (distance > farthest) {
                farthest = distance;
                index = i;
            }
        }
        if (farthest > tolerance) {
            keep[index] = true;
            stretches.emplace_back(first, index);
            stretches.emplace_back(index, last);
        }
    }
    std::vector<PathPoint> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

}  // namespace

bool isPageSizedClip(const std::vector<PathPoint>& points, double pageWidth, double pageHeight) {
    if (points.size() <= kDiagonalPoint) return false;
    // Truncated toward zero but kept in double: the sides can be any size a file gives.
    const double dx = std::trunc(std::fabs(points[0].x - points[kDiagonalPoint].x));
    const double dy = std::trunc(std::fabs(points[0].y - points[kDiagonalPoint].y));
    return std::trunc(std::fabs(dx - pageWidth)) < kPageSizedTolerance &&
           std::trunc(std::fabs(dy - pageHeight)) < kPageSizedTolerance;
}

std::vector<PathPoint> simplifyOutline(const std::vector<PathPoint>& points, size_t maxPoints) {
    if (points.size() <= maxPoints || maxPoints < kMinSimplifiedPoints) return points;
    std::vector<PathPoint> simplified;
    for (double tolerance = kSimplifyTolerance; tolerance < kMaxSimplifyTolerance; tolerance *= 2) {
        simplified = douglasPeucker(points, tolerance);
        if (simplified.size() <= maxPoints) return simplified;
    }
    // A path of noise: evenly spaced points, the first and last kept.
    simplified.clear();
    for (size_t i = 0; i < maxPoints; ++i) simplified.push_back(points[i * (points.size() - 1) / (maxPoints - 1)]);
    return simplified;
}

bool RecordedClipPaths::addSubpath(const std::vector<PathPoint>& points) {
    if (points.empty()) return true;
    if (count() >= kMaxSubpaths) return false;
    subpaths_.push_back(simplifyOutline(points, static_cast<size_t>(kMaxPoints)));
    return true;
}

void RecordedClipPaths::copyTo(CKS_ImageInfo& record) const {
    record.clipPathCount = 0;
    record.clipPathPointCounts.fill(0);
    for (const auto& subpath : subpaths_) {
        const int slot = record.clipPathCount;
        if (slot >= CKS_ImageInfo::kMaxClipPaths) break;
        const int n = std::min(static_cast<int>(subpath.size()), CKS_ImageInfo::kMaxClipPathPoints);
        std::copy_n(subpath.begin(), n, record.clipPathPoints[static_cast<size_t>(slot)].begin());
        record.clipPathPointCounts[static_cast<size_t>(slot)] = n;
        ++record.clipPathCount;
    }
}

std::vector<std::vector<PathPoint>> clipSubpathsOf(const CKS_ImageInfo& record) {
    std::vector<std::vector<PathPoint>> subpaths;
    const int count = std::clamp(record.clipPathCount, 0, CKS_ImageInfo::kMaxClipPaths);
    for (int s = 0; s < count; ++s) {
        const int n =
            std::clamp(record.clipPathPointCounts[static_cast<size_t>(s)], 0, CKS_ImageInfo::kMaxClipPathPoints);
        const auto& slot = record.clipPathPoints[static_cast<size_t>(s)];
        subpaths.emplace_back(slot.begin(), slot.begin() + n);
    }
    return subpaths;
}

std::vector<std::vector<PathPoint>> flattenForClipRecording(const std::vector<PathElement>& elements) {
    // Split into subpaths first, so that each can size its curves to the capacity.
    std::vector<std::vector<const PathElement*>> subpaths;
    for (const PathElement& element : elements) {
        if (element.elementKind == PathElement::kMoveTo || subpaths.empty()) subpaths.emplace_back();
        subpaths.back().push_back(&element);
    }
    std::vector<std::vector<PathPoint>> result;
    for (const auto& subpath : subpaths) {
        SubpathShape shape;
        for (const PathElement* element : subpath)
            (element->elementKind == PathElement::kCurveTo ? shape.curves : shape.lines) += 1;
        int pointsPerCurve = kFullCurvePoints;
        if (shape.curves > 0) {
            const int room = RecordedClipPaths::kMaxPoints - shape.lines;
            pointsPerCurve = std::clamp(room / shape.curves, kMinCurvePoints, kFullCurvePoints);
        }
        std::vector<PathPoint> points;
        PathPoint current{};
        for (const PathElement* element : subpath) {
            if (element->elementKind == PathElement::kCurveTo) {
                appendCurve(points, current, *element, pointsPerCurve);
                current = element->points[2];
            } else {
                points.push_back(element->points[0]);
                current = element->points[0];
            }
        }
        result.push_back(std::move(points));
    }
    return result;
}

void traceClipSubpath(cairo_t* cr, const std::vector<PathPoint>& points, double xMin, double yMin, double scale) {
    for (size_t i = 0; i < points.size(); ++i) {
        const double px = (std::max<double>(points[i].x, xMin) - xMin) * scale;
        const double py = (std::max<double>(points[i].y, yMin) - yMin) * scale;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

}  // namespace tessaly
