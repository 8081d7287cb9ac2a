// Shading callbacks of the image collector: an axial shading becomes a gradient picture of its
// area, cut to the pending clip path; the other shading types and tiling patterns draw nothing.

#include <cmath>

#include "Error.h"
#include "GfxState.h"
#include "extract/ImageOutputDev.h"
#include "extract/PathGeometry.h"
#include "extract/PictureFiles.h"
#include "extract/ShadeFill.h"
#include "platform/FileSystem.h"

namespace tessaly {

namespace {

// Axes shorter than this in both directions are points: the core paints one colour for them.
constexpr double kDegenerateAxis = 0.01;
constexpr double kMiddle = 0.5;
constexpr int kShadeFillBits = 24;


// The shading's colour at axis parameter t: t is taken into the function domain [t0, t1], the
// ends standing for everything before and after them.
GfxColor colorAt(GfxAxialShading* shading, double t) {
    const double t0 = shading->getDomain0();
    const double t1 = shading->getDomain1();
    const double tt = t < 0 ? t0 : (t > 1 ? t1 : t0 + (t1 - t0) * t);
    GfxColor color = {};
    shading->getColor(tt, &color);
    return color;
}

PathPoint axisPoint(const double* ctm, double x0, double y0, double dx, double dy, double t) {
    const double x = x0 + t * dx;
    const double y = y0 + t * dy;
    return PathPoint{static_cast<float>(ctm[0] * x + ctm[2] * y + ctm[4]),
                     static_cast<float>(ctm[1] * x + ctm[3] * y + ctm[5])};
}

}  // namespace

bool ImageOutputDev::tilingPatternFill(GfxState*, Gfx*, Catalog*, GfxTilingPattern*, const double*, int, int, int,
                                       int, double, double) {
    return true;  // tiling patterns are not converted
}

bool ImageOutputDev::functionShadedFill(GfxState*, GfxFunctionShading*) { return true; }

bool ImageOutputDev::radialShadedFill(GfxState*, GfxRadialShading*, double, double) { return true; }

bool ImageOutputDev::gouraudTriangleShadedFill(GfxState*, GfxGouraudTriangleShading*) { return true; }

bool ImageOutputDev::patchMeshShadedFill(GfxState*, GfxPatchMeshShading*) { return true; }

void ImageOutputDev::strokeWithShading(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) {
    StrokeClip strokeClip = std::move(*extras_.strokeClip);
    extras_.strokeClip.reset();
    const GfxColor middle = colorAt(shading, tMin + (tMax - tMin) * kMiddle);
    strokeClip.style.strokeRGB = colorBytes(shading->getColorSpace(), &middle);
    std::vector<PathElement> pending = std::move(extras_.pending);
    extras_.pending.clear();
    pending.insert(pending.end(), strokeClip.path.begin(), strokeClip.path.end());
    (void)state;
    appendFreeform(strokeClip.style, pending);
}

bool ImageOutputDev::axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) {
    guarded("axial shading", [&] { drawAxialShading(state, shading, tMin, tMax); });
    return true;
}

void ImageOutputDev::drawAxialShading(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) {
    flushDeferredFill();
    // Text or a stencil mask painted with a gradient: the text pass and the stencil picture show
    // them; a picture of the whole clip area would cover the page.
    if (inStringOp_ || inPatternImageMask_) return;
    if (extras_.strokeClip) {
        strokeWithShading(state, shading, tMin, tMax);
        return;
    }

    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    state->getClipBBox(&xMin, &yMin, &xMax, &yMax);
    AxialFill fill;
    fill.x = xMin;
    fill.y = yMin;
    fill.width = xMax - xMin;
    fill.height = yMax - yMin;

    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    shading->getCoords(&x0, &y0, &x1, &y1);
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    if (std::fabs(dx) < kDegenerateAxis && std::fabs(dy) < kDegenerateAxis) return;
    // The gradient runs along the shading's own axis, from the point of tMin to the point of tMax,
    // taken into device space.
    const double* ctm = state->getCTM();
    fill.start = axisPoint(ctm, x0, y0, dx, dy, tMin);
    fill.end = axisPoint(ctm, x0, y0, dx, dy, tMax);
    const GfxColor startColor = colorAt(shading, tMin);
    const GfxColor endColor = colorAt(shading, tMax);
    fill.startRGB = colorBytes(shading->getColorSpace(), &startColor);
    fill.endRGB = colorBytes(shading->getColorSpace(), &endColor);
    fill.extendStart = shading->getExtend0() || tMin > 0;
    fill.extendEnd = shading->getExtend1() || tMax < 1;
    if (!isDrawableAxialFill(fill)) return;
    if (!axialFillSizeAllowed(fill)) {
        leaveOut("axial shading", "its area is beyond the picture size limits");
        return;
    }

    const std::string folder = pictureFolder(imagesFolder_, pageNumber_);
    platform::makeDirectories(folder);
    const std::string path = folder + shadeFillFileName(pageNumber_, fileRoot_, shadeFillCounter_);
    ++shadeFillCounter_;
    if (!writeAxialFill(fill, path)) {
        error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
        return;
    }

    auto* record = new CKS_ImageInfo();
    record->kind = CKS_ImageInfo::kPicture;
    record->pixelWidth = fill.width;
    record->pixelHeight = fill.height;
    record->bitsPerComponent = kShadeFillBits;
    record->filePath = path;
    record->pageNumber = pageNumber_;
    record->maskPairFlag = 0;
    record->pageWidth = state->getPageWidth();
    record->pageHeight = state->getPageHeight();
    record->pageRotate = state->getRotate();
    std::copy(ctm, ctm + 6, record->ctm.begin());
    record->clipBox = {xMin, yMin, xMax, yMax};
    extras_.clipPaths.copyTo(*record);
    extras_.clipPaths.clear();
    record->placed = 1;
    record->x = fill.x;
    record->y = fill.y;
    record->width = fill.width;
    record->height = fill.height;
    if (!clipShadeFill(*record, extras_.pending)) {
        record->release();
        return;
    }
    appendRecord(record);
}

}  // namespace tessaly
