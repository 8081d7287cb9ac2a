#pragma once
// Recorded clip paths: the device-space subpaths of the clip operations met since the last picture,
// kept with the graphics state (saved with q, dropped with Q) and handed to the next picture, which
// is cut to their shape.
//
// Capacity is that of the picture record: 32 subpaths of at most 128 points. Subpaths beyond the
// 32nd are ignored, and a subpath longer than 128 points is simplified to fit (simplifyOutline);
// nothing is ever written past the arrays.

#include <cairo.h>

#include <vector>

#include "records/CKS_ImageInfo.h"
#include "records/PathElement.h"

namespace tessaly {

class RecordedClipPaths {
public:
    static constexpr int kMaxSubpaths = CKS_ImageInfo::kMaxClipPaths;
    static constexpr int kMaxPoints = CKS_ImageInfo::kMaxClipPathPoints;

    // Appends one subpath (device-space points), simplified when it has more points than a slot
    // holds. Returns false when it was ignored because every slot is taken.
    bool addSubpath(const std::vector<PathPoint>& points);

    int count() const { return static_cast<int>(subpaths_.size()); }
    bool empty() const { return subpaths_.empty(); }
    const std::vector<std::vector<PathPoint>>& subpaths() const { return subpaths_; }
    void clear() { subpaths_.clear(); }

    // Copies the subpaths into the record's clip fields (count, point counts, points); the
    // record's earlier clip fields are replaced.
    void copyTo(CKS_ImageInfo& record) const;

private:
    std::vector<std::vector<PathPoint>> subpaths_;
};

// The outline with at most `maxPoints` points (at least 2): unchanged when it fits, else simplified
// with the Douglas-Peucker method at the smallest tolerance, from a quarter point doubling, that
// makes it fit; the first and last points are kept.
std::vector<PathPoint> simplifyOutline(const std::vector<PathPoint>& points, size_t maxPoints);

// True for a subpath as large as the page (its points 0 and 2 span the page size to within a few
// points): such a clip cuts nothing. Needs at least three points.
bool isPageSizedClip(const std::vector<PathPoint>& points, double pageWidth, double pageHeight);

// The subpaths recorded in a picture record, as point lists (the inverse of copyTo).
std::vector<std::vector<PathPoint>> clipSubpathsOf(const CKS_ImageInfo& record);

// Adds a subpath, closed, to Cairo's current path in the pixels of a bitmap whose top-left corner
// lies at the device point (xMin, yMin), with `scale` pixels per point. Points left of or above that
// corner are moved onto its edges.
void traceClipSubpath(cairo_t* cr, const std::vector<PathPoint>& points, double xMin, double yMin, double scale);

// Flattens a path (moveTo / lineTo / curveTo elements in device space) into one point list per
// subpath, sampling curves so that a subpath fits the recording capacity where possible: each curve
// gets up to 31 new points, fewer when the subpath has many curves.
std::vector<std::vector<PathPoint>> flattenForClipRecording(const std::vector<PathElement>& elements);

}  // namespace tessaly
