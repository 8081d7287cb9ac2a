// Shading callbacks of the image collector: every shading becomes a picture of its area, cut to the
// pending clip path. Axial and radial shadings are drawn as Cairo gradients with the shading's
// colours and extends; function-based and mesh shadings (types 1, 4 to 7) as Cairo mesh patterns.
// A path stroked with a shading becomes an outline in the shading's middle colour.

#include <cmath>

#include "Error.h"
#include "GfxState.h"
#include "extract/ImageOutputDev.h"
#include "extract/PathGeometry.h"
#include "extract/PictureFiles.h"
#include "extract/ShadeFill.h"
#include "extract/ShadingPatterns.h"
#include "platform/FileSystem.h"

namespace tessaly {

namespace {

// Recorded for every shade fill, including those whose PNG carries an alpha channel.
constexpr int kShadeFillBits = 24;

std::array<double, 6> ctmOf(GfxState* state) {
    const double* ctm = state->getCTM();
    return {ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]};
}

}  // namespace

ShadeBox ImageOutputDev::clipBoxOf(GfxState* state) const {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    state->getClipBBox(&xMin, &yMin, &xMax, &yMax);
    // A zero or negative size is passed on as it is; isDrawableShadeBox refuses it later.
    return ShadeBox{xMin, yMin, xMax - xMin, yMax - yMin};
}

// The gate that gradients and mesh shadings both pass before drawing. False means there is no area
// left to paint: the shading is either skipped or already handled as a stroke. Pending work is
// flushed first in either case.
bool ImageOutputDev::beginShadeFill(GfxState* state, GfxShading* shading) {
    flushPending();
    // Text or a stencil mask painted with a shading: the text pass and the stencil picture show
    // them; a picture of the whole clip area would cover the page.
    if (inStringOp_ || inPatternImageMask_) return false;
    if (extras_.strokeClip) {
        strokeWithColor(state, middleColorOf(shading));
        return false;
    }
    return true;
}

// Needs extras_.strokeClip to be set, as it is dereferenced unchecked; beginShadeFill tests it
// before calling. The stroke clip is taken out and reset, so one stroke gives one outline.
void ImageOutputDev::strokeWithColor(GfxState* state, const std::array<std::uint8_t, 3>& rgb) {
    StrokeClip strokeClip = std::move(*extras_.strokeClip);
    extras_.strokeClip.reset();
    strokeClip.style.strokeRGB = rgb;
    std::vector<PathElement> pending = std::move(extras_.pending);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    extras_.pending.clear();
    // The stroke's own path goes behind the elements already pending, and both become one
    // freeform.
    pending.insert(pending.end(), strokeClip.path.begin(), strokeClip.path.end());
    (void)state;
    appendFreeform(strokeClip.style, pending);
}

std::string ImageOutputDev::nextShadeFillPath() {
    const std::string folder = pictureFolder(imagesFolder_, pageNumber_);
    platform::makeDirectories(folder);
    const std::string path = folder + shadeFillFileName(pageNumber_, fileRoot_, shadeFillCounter_);
    // The counter moves on before anything is written, so a picture that fails leaves a gap in the
    // numbers and its number is not used again.
    ++shadeFillCounter_;
    return path;
}

// Copies the page's values out of the state, so that a picture can be placed from them without a
// GfxState.
ImageOutputDev::ShadePage ImageOutputDev::shadePageOf(GfxState* state) {
    const double* ctm = state->getCTM();
    return {state->getPageWidth(),
            state->getPageHeight(),
            state->getRotate(),
            {ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]}};
}

void ImageOutputDev::placeShadeFill(GfxState* state, const ShadeBox& box, const std::string& path,
                                    double pixelsPerPoint) {
    placeShadeFill(shadePageOf(state), box, path, pixelsPerPoint);
}

// Builds the record for a picture file that has already been written. The record is owned here
// until appendRecord takes it; if cutting fails it is released and the page gets no picture.
void ImageOutputDev::placeShadeFill(const ShadePage& page, const ShadeBox& box, const std::string& path,
                                    double pixelsPerPoint, bool cutToClip) {
    auto* record = new CKS_ImageInfo();
    record->kind = CKS_ImageInfo::kPicture;
    // Left untruncated, unlike the bitmap's real size, because clipShadeFill divides it by the box
    // width to find the scale.
    record->pixelWidth = box.width * pixelsPerPoint;
    record->pixelHeight = box.height * pixelsPerPoint;
    record->bitsPerComponent = kShadeFillBits;
    record->filePath = path;
    record->pageNumber = pageNumber_;
    record->maskPairFlag = 0;
    record->pageWidth = page.width;
    record->pageHeight = page.height;
    record->pageRotate = page.rotate;
    std::copy(page.ctm.begin(), page.ctm.end(), record->ctm.begin());
    record->clipBox = {box.x, box.y, box.x + box.width, box.y + box.height};
    // Without cutToClip the collected clip paths and the pending path stay untouched. With it, the
    // clip paths move to this record and are gone from extras_ even if the cut fails below.
    if (cutToClip) {
        extras_.clipPaths.copyTo(*record);
        extras_.clipPaths.clear();
    }
    // Has to be set before the cut, since clipShadeFill ignores records that are not placed. It
    // also tells computePlacement to leave this box alone.
    record->placed = 1;
    record->x = box.x;
    record->y = box.y;
    record->width = box.width;
    record->height = box.height;
    if (cutToClip && !clipShadeFill(*record, extras_.pending, &writeFailures_)) {
        record->release();
        return;
    }
    appendRecord(record);
}

bool ImageOutputDev::axialShadedFill(GfxState* state, GfxAxialShading* shading, double, double) {
    guardedDrawing("axial shading", [&] { drawGradient(state, shading, GradientFill::Shape::Axial); });
    // Returns true even when nothing was drawn, as do the other shading callbacks: it tells the
    // core that the shading is dealt with, so the core does not go on to fill the area itself
    // piece by piece.
    return true;
}

bool ImageOutputDev::radialShadedFill(GfxState* state, GfxRadialShading* shading, double, double) {
    guardedDrawing("radial shading", [&] { drawGradient(state, shading, GradientFill::Shape::Radial); });
    return true;
}

bool ImageOutputDev::functionShadedFill(GfxState* state, GfxFunctionShading* shading) {
    guardedDrawing("function shading", [&] { drawMeshShading(state, shading); });
    return true;
}

bool ImageOutputDev::gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) {
    guardedDrawing("triangle mesh shading", [&] { drawMeshShading(state, shading); });
    return true;
}

bool ImageOutputDev::patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) {
    guardedDrawing("patch mesh shading", [&] { drawMeshShading(state, shading); });
    return true;
}

void ImageOutputDev::drawGradient(GfxState* state, GfxUnivariateShading* shading, GradientFill::Shape shape) {
    if (!beginShadeFill(state, shading)) return;
    GradientFill fill;
    fill.shape = shape;
    fill.box = clipBoxOf(state);
    fill.ctm = ctmOf(state);
    auto& c = fill.coords;
    if (shape == GradientFill::Shape::Axial) {
        static_cast<GfxAxialShading*>(shading)->getCoords(&c[0], &c[1], &c[2], &c[3]);
        // An axis shorter than this both ways (in shading units) is a point: the core paints one
        // colour for it, which is left out like the core's own devices do.
        constexpr double kDegenerateAxis = 0.01;
        // Both differences must be small: an axis from 0,0 to 0.005,0.005 is left out, one from
        // 0,0 to 0.02,0 goes on. This is measured in shading units; isDrawableGradientFill later
        // checks the length in device points.
        if (std::fabs(c[2] - c[0]) < kDegenerateAxis && std::fabs(c[3] - c[1]) < kDegenerateAxis) return;
    } else {
        static_cast<GfxRadialShading*>(shading)->getCoords(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    }
    fill.stops = gradientStops(shading);
    fill.extendStart = shading->getExtend0();
    fill.extendEnd = shading->getExtend1();
    // Tested ahead of isDrawableGradientFill, which would refuse the same box without a word; here
    // the omission is reported.
    if (shadeBoxTooLarge(fill.box)) {
        leaveOut(shape == GradientFill::Shape::Axial ? "axial shading" : "radial shading",
                 "its area is beyond the picture size limits");
        return;
    }
    // The budget comes last in the condition, so a fill that cannot be drawn uses up none of it.
    if (!isDrawableGradientFill(fill) || !workBudget_.take(PageWork::Pictures)) return;
    const std::string path = nextShadeFillPath();
    if (!writeGradientFill(fill, path, &writeFailures_)) {
        error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
        // No record is made for a file that is missing, so the page's list does not point to it.
        return;
    }
    placeShadeFill(state, fill.box, path);
}

// Owns the mesh pattern from meshPatternOf onwards: each early return after the null check
// destroys it, and otherwise placePatternPicture takes it over.
void ImageOutputDev::drawMeshShading(GfxState* state, GfxShading* shading) {
    if (!beginShadeFill(state, shading)) return;
    cairo_pattern_t* mesh = meshPatternOf(shading);
    if (!mesh) return;
    const ShadeBox box = meshBoxWithin(mesh, ctmOf(state), clipBoxOf(state));
    if (shadeBoxTooLarge(box)) {
        cairo_pattern_destroy(mesh);
        leaveOut("shading", "its area is beyond the picture size limits");
        return;
    }
    // A box too small to draw is dropped silently, while the oversized one above is reported.
    if (!isDrawableShadeBox(box)) {
        cairo_pattern_destroy(mesh);
        return;
    }
    placePatternPicture(state, box, ctmOf(state), mesh);
}

// Takes ownership of `pattern` and destroys it on every path, so callers must not use it
// afterwards. `toDevice` maps shading space to device space.
void ImageOutputDev::placePatternPicture(GfxState* state, const ShadeBox& box, const std::array<double, 6>& toDevice,
                                         cairo_pattern_t* pattern, double pixelsPerPoint) {
    if (!workBudget_.take(PageWork::Pictures)) {
        cairo_pattern_destroy(pattern);
        return;
    }
    const std::string path = nextShadeFillPath();
    const bool written = writePatternPicture(box, toDevice, pattern, path, pixelsPerPoint, &writeFailures_);
    cairo_pattern_destroy(pattern);
    if (!written) {
        error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
        return;
    }
    // The same scale goes to the record as to the bitmap; with a different one the clip shape
    // would be cut at the wrong size.
    placeShadeFill(state, box, path, pixelsPerPoint);
}

}  // namespace tessaly
