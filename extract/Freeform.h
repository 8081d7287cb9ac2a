#pragma once
// Freeform records from painted vector paths: the record is made from the path's elements and the
// graphics-state values of the painting operation, then trimmed (white background rectangles and
// clip paths dropped, box limited to the page). No PDF core here: the path hooks of the image
// collector fill a FreeformStyle from the core's state.

#include <array>
#include <cstdint>
#include <vector>

#include "records/CKS_ImageInfo.h"
#include "records/PathElement.h"
#include "records/Geometry.h"

namespace tessaly {

// Everything a freeform record takes from the graphics state and the interpreter.
struct FreeformStyle {
    int lastSegmentKind = 1;  // 1 after a line, 2 after a curve
    bool filled = false;
    bool stroked = false;
    int pageNumber = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    double pageRotate = 0;
    std::array<double, 6> ctm{1, 0, 0, 1, 0, 0};
    std::vector<double> dash;  // user-space dash lengths as the content stream gives them
    double dashPhase = 0;
    int lineCap = 0;
    int lineJoin = 0;
    double miterLimit = 10;
    double lineWidth = 1;  // user-space line width (the state's value)
    std::array<std::uint8_t, 3> strokeRGB{};
    std::array<std::uint8_t, 3> fillRGB{};
    double fillOpacity = 1;
    double strokeOpacity = 1;
};

// Line widths above this many points are taken to be in slide units (EMU) already and are divided
// by the EMU per point; real line widths never come near it.
inline constexpr double kMaxPlausibleLineWidth = 200;

// The state's line width w in device points: w * sqrt(((a + c)^2 + (b + d)^2) / 2) with the matrix
// [a b c d e f]; a result above kMaxPlausibleLineWidth is divided by kEmuPerPoint.
double deviceLineWidth(double userLineWidth, const std::array<double, 6>& ctm);

// Makes the freeform record of a painted path from all pending elements (clip paths met since the
// last painted path first, then the painted path). Returns the record with a retain count of 1,
// owned by the caller, or null when trimming left nothing to draw (or there was no element).
CKS_ImageInfo* buildFreeform(const FreeformStyle& style, const std::vector<PathElement>& pending);

// Marks the elements that are not drawn and sets the box. Rules, in order:
//  - a filled-only path of exactly four elements in white is dropped whole (a background);
//  - with four or more elements, everything up to and including the last element with a clip mark
//    (at index 1 or later) is dropped: those are the clip paths recorded before the painted path;
//  - with four or more elements, each rectangle (moveTo followed three elements later by a closed
//    lineTo) is dropped when its last element carries a clip mark, or, for a filled-only path, when
//    the fill colour is white;
//  - the box covers the kept points; moveTo and lineTo points are limited to the page size first,
//    curve samples widen it as they are; the box never starts before 0 nor ends past the page.
// Stroked paths are never dropped for their fill colour: their outline shows whatever the fill is.
// Returns 0 to keep the record, -1 when no element is kept.
int trimFreeform(CKS_ImageInfo& record, int elementCount);

}  // namespace tessaly
