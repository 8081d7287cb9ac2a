// Path callbacks of the image collector: painted paths become freeform records, clip paths are
// recorded for the next picture and kept pending for the next freeform and shade fill.

#include <algorithm>
#include <cmath>

#include "GfxState.h"
#include "extract/ImageOutputDev.h"
#include "extract/PathGeometry.h"

namespace tessaly {

namespace {

bool samePath(const std::vector<PathElement>& a, const std::vector<PathElement>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].elementKind != b[i].elementKind || a[i].closed != b[i].closed) return false;
        for (int p = 0; p < a[i].pointCount; ++p) {
            if (a[i].points[static_cast<size_t>(p)].x != b[i].points[static_cast<size_t>(p)].x ||
                a[i].points[static_cast<size_t>(p)].y != b[i].points[static_cast<size_t>(p)].y)
                return false;
        }
    }
    return true;
}

// 1 when the path's last segment is a line, 2 when it is a curve; `previous` when it has none.
int lastSegmentKindOf(const std::vector<PathElement>& path, int previous) {
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (it->elementKind == PathElement::kLineTo) return 1;
        if (it->elementKind == PathElement::kCurveTo) return 2;
    }
    return previous;
}

}  // namespace

FreeformStyle ImageOutputDev::styleOf(GfxState* state, bool filled, bool stroked) const {
    FreeformStyle style;
    style.lastSegmentKind = lastSegmentKind_;
    style.filled = filled;
    style.stroked = stroked;
    style.pageNumber = pageNumber_;
    style.pageWidth = state->getPageWidth();
    style.pageHeight = state->getPageHeight();
    style.pageRotate = state->getRotate();
    const double* ctm = state->getCTM();
    std::copy(ctm, ctm + 6, style.ctm.begin());
    style.fillRGB = fillColorBytes(state);
    style.fillOpacity = state->getFillOpacity();
    takeStrokeStyle(style, state);
    return style;
}

void ImageOutputDev::takeStrokeStyle(FreeformStyle& style, GfxState* state) const {
    double phase = 0;
    style.dash = state->getLineDash(&phase);
    style.dashPhase = phase;
    style.lineCap = state->getLineCap();
    style.lineJoin = state->getLineJoin();
    style.miterLimit = state->getMiterLimit();
    style.lineWidth = state->getLineWidth();
    style.strokeRGB = strokeColorBytes(state);
    style.strokeOpacity = state->getStrokeOpacity();
}

void ImageOutputDev::appendFreeform(const FreeformStyle& style, const std::vector<PathElement>& pending) {
    appendRecord(buildFreeform(style, pending));
}

void ImageOutputDev::flushDeferredFill() {
    if (!deferredFill_) return;
    DeferredFill fill = std::move(*deferredFill_);
    deferredFill_.reset();
    appendFreeform(fill.style, fill.pending);
}

bool ImageOutputDev::takeClipPath(const std::vector<PathElement>& path) {
    return workBudget_.take(PageWork::Paths) &&
           workBudget_.take(PageWork::PathElements, static_cast<long long>(path.size()));
}

void ImageOutputDev::paintPath(GfxState* state, bool fillPath, bool strokePath) {
    std::vector<PathElement> path = pathElementsOf(state);
    if (path.empty() || !workBudget_.take(PageWork::Paths)) return;
    lastSegmentKind_ = lastSegmentKindOf(path, lastSegmentKind_);

    if (strokePath && deferredFill_ && samePath(deferredFill_->path, path)) {
        // The stroke of the path just filled (B, B*, b, b*): one freeform with fill and outline.
        DeferredFill fill = std::move(*deferredFill_);
        deferredFill_.reset();
        fill.style.stroked = true;
        takeStrokeStyle(fill.style, state);
        appendFreeform(fill.style, fill.pending);
        return;
    }
    flushPending();

    if (fillPath && !strokePath) fillClipInsteadOfBox(state, path);
    std::vector<PathElement> pending = std::move(extras_.pending);
    extras_.pending.clear();
    extras_.lastClipSize = 0;
    pending.insert(pending.end(), path.begin(), path.end());
    // The freeform keeps its own copy of the clip elements before the path, and the path.
    if (!workBudget_.take(PageWork::PathElements, static_cast<long long>(pending.size()))) return;
    FreeformStyle style = styleOf(state, fillPath, strokePath);
    if (fillPath) {
        // Held back until the next callback shows whether the same path is stroked as well.
        deferredFill_ = DeferredFill{std::move(style), std::move(pending), std::move(path)};
        return;
    }
    appendFreeform(style, pending);
}

void ImageOutputDev::fillClipInsteadOfBox(GfxState* state, std::vector<PathElement>& path) {
    // The core paints a shading pattern's background as the clip's bounding rectangle right after
    // clipping to the filled path. Clipped, such a fill shows the clip's shape, so the freeform
    // takes the clip path itself (a freeform is not cut by the clip it follows).
    constexpr size_t kRectanglePoints = 4;
    // Points by which the rectangle may miss the clip's box (the box is rounded to device pixels).
    constexpr double kBoxTolerance = 1.0;
    const size_t clipSize = extras_.lastClipSize;
    if (clipSize == 0 || clipSize > extras_.pending.size() || path.size() < kRectanglePoints) return;
    if (path.size() > kRectanglePoints + 1 || path[0].elementKind != PathElement::kMoveTo) return;
    float xMin = path[0].points[0].x, xMax = xMin, yMin = path[0].points[0].y, yMax = yMin;
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i].elementKind != PathElement::kLineTo) return;
        const PathPoint p = path[i].points[0];
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    // An axis-aligned rectangle: every corner on two of the box's sides.
    for (const PathElement& element : path) {
        const PathPoint p = element.points[0];
        if ((p.x != xMin && p.x != xMax) || (p.y != yMin && p.y != yMax)) return;
    }
    double cxMin = 0, cyMin = 0, cxMax = 0, cyMax = 0;
    state->getClipBBox(&cxMin, &cyMin, &cxMax, &cyMax);
    if (std::fabs(xMin - cxMin) > kBoxTolerance || std::fabs(yMin - cyMin) > kBoxTolerance ||
        std::fabs(xMax - cxMax) > kBoxTolerance || std::fabs(yMax - cyMax) > kBoxTolerance)
        return;
    const auto clipStart = extras_.pending.end() - static_cast<std::ptrdiff_t>(clipSize);
    // The last clip path must itself span the rectangle: the clip box is the intersection of every
    // clip in force, and a rectangle filled under an outer, larger clip path is the page's own.
    float pxMin = clipStart->points[0].x, pxMax = pxMin, pyMin = clipStart->points[0].y, pyMax = pyMin;
    for (auto element = clipStart; element != extras_.pending.end(); ++element) {
        for (int i = 0; i < element->pointCount; ++i) {
            pxMin = std::min(pxMin, element->points[i].x);
            pxMax = std::max(pxMax, element->points[i].x);
            pyMin = std::min(pyMin, element->points[i].y);
            pyMax = std::max(pyMax, element->points[i].y);
        }
    }
    if (std::fabs(pxMin - xMin) > kBoxTolerance || std::fabs(pyMin - yMin) > kBoxTolerance ||
        std::fabs(pxMax - xMax) > kBoxTolerance || std::fabs(pyMax - yMax) > kBoxTolerance)
        return;
    std::vector<PathElement> clipPath(clipStart, extras_.pending.end());
    extras_.pending.erase(clipStart, extras_.pending.end());
    clipPath.back().clipMark = 0;
    clipPath.back().closed = 1;
    path = std::move(clipPath);
}

void ImageOutputDev::stroke(GfxState* state) {
    guardedDrawing("path", [&] { paintPath(state, false, true); });
}

void ImageOutputDev::fill(GfxState* state) {
    guardedDrawing("path", [&] { paintPath(state, true, false); });
}

void ImageOutputDev::eoFill(GfxState* state) {
    guardedDrawing("path", [&] { paintPath(state, true, false); });
}

void ImageOutputDev::recordClip(GfxState* state) {
    flushDeferredFill();
    std::vector<PathElement> path = pathElementsOf(state);
    if (path.empty() || !takeClipPath(path)) return;
    // A page-sized clip (the crop box the core clips to first, a background rectangle) cuts
    // nothing, so it is not handed to pictures: it would only take room in the record.
    for (const std::vector<PathPoint>& subpath : flattenForClipRecording(path))
        if (!isPageSizedClip(subpath, state->getPageWidth(), state->getPageHeight()))
            extras_.clipPaths.addSubpath(subpath);
    path.back().clipMark = 1;
    extras_.lastClipSize = path.size();
    extras_.pending.insert(extras_.pending.end(), path.begin(), path.end());
}

void ImageOutputDev::clip(GfxState* state) {
    guardedDrawing("clip path", [&] { recordClip(state); });
}

void ImageOutputDev::eoClip(GfxState* state) {
    guardedDrawing("clip path", [&] { recordClip(state); });
}

void ImageOutputDev::clipToStrokePath(GfxState* state) {
    guardedDrawing("clip path", [&] {
        flushDeferredFill();
        std::vector<PathElement> path = pathElementsOf(state);
        if (path.empty() || !takeClipPath(path)) return;
        extras_.strokeClip = StrokeClip{styleOf(state, false, true), std::move(path)};
    });
}

}  // namespace tessaly
