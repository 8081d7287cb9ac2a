/*
 * Turns a painted path and its graphics-state values into a freeform record, or into nothing when
 * no part of it would be drawn. buildFreeform copies the style and the path elements into a new
 * record and hands it to trimFreeform, which flags hidden elements and measures the rest. Flagged
 * elements stay in the vector, so the box loop, like other readers of the record, has to look at
 * their dropped mark. The result of trimFreeform decides whether the record reaches the caller or
 * is released.
 */
#include "extract/Freeform.h"

#include <algorithm>
#include <cmath>

#include "records/Bezier.h"

namespace tessaly {

namespace {

// Start of the running box minimum: above any page coordinate, so the first kept point sets it.
constexpr double kBoxStart = 99999.9;
// A box minimum this close to kBoxStart means no point was kept.
constexpr double kUnsetTolerance = 0.001;
// A trimmed path needs at least this many elements for the clip and rectangle rules (one rectangle).
constexpr int kRectangleElements = 4;

constexpr std::array<std::uint8_t, 3> kWhite{255, 255, 255};

// The colour must match exactly: a fill of 254, 255, 255 is not white here and keeps its path.
bool isWhiteFillOnly(const CKS_ImageInfo& record) {
    return record.filled && !record.stroked && record.fillRGB == kWhite;
}

// Both ends are included and neither is checked, so callers must pass indices inside the vector.
void dropRange(std::vector<PathElement>& elements, int first, int last) {
    for (int i = first; i <= last; ++i) elements[static_cast<size_t>(i)].dropped = 1;
}

}  // namespace

// Measures how the matrix stretches the diagonal (1, 1), relative to its length, the root of 2.
// With [2 0 0 2 0 0] and width 3, sx and sy are 2, the root is 2 and the result 6. A pure rotation
// leaves the width as it was.
double deviceLineWidth(double userLineWidth, const std::array<double, 6>& ctm) {
    const double sx = ctm[0] + ctm[2];
    const double sy = ctm[1] + ctm[3];
    double width = userLineWidth * std::sqrt((sx * sx + sy * sy) / 2);
    if (width > kMaxPlausibleLineWidth) width /= kEmuPerPoint;
    return width;
}

CKS_ImageInfo* buildFreeform(const FreeformStyle& style, const std::vector<PathElement>& pending) {
    if (pending.empty()) return nullptr;
    auto* record = new CKS_ImageInfo();
    record->kind = CKS_ImageInfo::kFreeform;
    record->lastSegmentKind = style.lastSegmentKind;
    record->filled = style.filled ? 1 : 0;
    record->stroked = style.stroked ? 1 : 0;
    record->pageNumber = style.pageNumber;
    record->pageRotate = style.pageRotate;
    record->pageWidth = style.pageWidth;
    record->pageHeight = style.pageHeight;
    record->pathCtm = style.ctm;

    // Dash entries past kMaxDashCount are cut off, and dashCount tells how many were copied.
    const size_t dashCount = std::min(style.dash.size(), static_cast<size_t>(CKS_ImageInfo::kMaxDashCount));
    std::copy_n(style.dash.begin(), dashCount, record->dashArray.begin());
    record->dashCount = static_cast<int>(dashCount);
    record->dashPhase = style.dashPhase;
    record->lineCap = style.lineCap;
    record->lineJoin = style.lineJoin;
    record->miterLimit = style.miterLimit;
    record->lineWidth = deviceLineWidth(style.lineWidth, style.ctm);
    record->strokeRGB = style.strokeRGB;
    record->fillRGB = style.fillRGB;
    record->fillOpacity = style.fillOpacity;
    record->strokeOpacity = style.strokeOpacity;
    // The record gets its own copy, so the dropped marks set by trimming do not reach the caller's
    // pending elements.
    record->elements = pending;

    if (trimFreeform(*record, static_cast<int>(record->elements.size())) != 0) {
        record->release();
        return nullptr;
    }
    return record;
}

int trimFreeform(CKS_ImageInfo& record, int elementCount) {
    std::vector<PathElement>& elements = record.elements;
    // Keeps every index below inside the vector, even for a negative or too large count.
    const int n = std::clamp(elementCount, 0, static_cast<int>(elements.size()));

    if (n == kRectangleElements && isWhiteFillOnly(record)) dropRange(elements, 0, n - 1);

    if (n >= kRectangleElements) {
        // Searches backwards, so the first hit is the last clip mark. With marks at 2 and 5 among
        // nine elements, 0 to 5 are dropped and 6 to 8 stay. A mark only at index 0 drops nothing
        // here.
        for (int i = n - 1; i >= 0; --i) {
            if (elements[static_cast<size_t>(i)].clipMark) {
                if (i >= 1) dropRange(elements, 0, i);
                break;
            }
        }
        // A dropped rectangle is skipped whole; otherwise the window of four moves on by one
        // element, as a rectangle may start anywhere.
        for (int p = 0; p + 3 < n;) {
            const PathElement& first = elements[static_cast<size_t>(p)];
            const PathElement& fourth = elements[static_cast<size_t>(p + 3)];
            const bool rectangle = first.elementKind == PathElement::kMoveTo &&
                                   fourth.elementKind == PathElement::kLineTo && fourth.closed;
            if (rectangle && (fourth.clipMark || isWhiteFillOnly(record))) {
                dropRange(elements, p, p + 3);
                p += kRectangleElements;
            } else {
                ++p;
            }
        }
    }

    double minX = kBoxStart, minY = kBoxStart, maxX = 0, maxY = 0;
    const auto widen = [&](double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    // The start point for a curve's samples, which the curve element itself does not hold. It
    // follows kept elements only.
    PathPoint current{};
    for (int i = 0; i < n; ++i) {
        const PathElement& element = elements[static_cast<size_t>(i)];
        if (element.dropped) continue;
        if (element.elementKind == PathElement::kCurveTo) {
            for (const PathPoint& sample :
                 sampleBezier(current, element.points[0], element.points[1], element.points[2]))
                widen(sample.x, sample.y);
            current = element.points[2];
        } else {
            const PathPoint point = element.points[0];
            widen(std::min<double>(point.x, record.pageWidth), std::min<double>(point.y, record.pageHeight));
            current = point;
        }
    }
    // On a page 612 wide, line points at -10 and 700 give minX -10 and maxX 612, so the box starts
    // at 0 and is 612 wide.
    record.boxX = std::max(minX, 0.0);
    record.boxY = std::max(minY, 0.0);
    record.boxWidth = std::min(maxX, record.pageWidth) - record.boxX;
    record.boxHeight = std::min(maxY, record.pageHeight) - record.boxY;
    return std::fabs(minX - kBoxStart) < kUnsetTolerance ? -1 : 0;
}

}  // namespace tessaly
