// Drawing ids of the image collector's records. A figure is often drawn as a form XObject, a
// transparency group, or a run of paths under a clip set inside q ... Q; its records share one id
// so that the slide writer puts them into one group (and merges its paths only with each other).

#include "GfxState.h"
#include "extract/ImageOutputDev.h"

namespace tessaly {

int ImageOutputDev::currentDrawing() const {
    if (!openDrawings_.empty()) return openDrawings_.front();
    return extras_.clipDrawing;
}

void ImageOutputDev::noteClipDrawing() {
    // Only a clip inside a saved state starts a run: a clip at the page's top level lasts to the
    // page's end and groups nothing. A second clip at the same level continues the same run.
    if (savedExtras_.empty() || !openDrawings_.empty()) return;
    if (extras_.clipDrawing != 0 && extras_.clipDrawingLevel == savedExtras_.size()) return;
    extras_.clipDrawing = ++drawingCounter_;
    extras_.clipDrawingLevel = savedExtras_.size();
}

void ImageOutputDev::beginForm(Ref) {
    guarded("form", [&] {
        flushDeferredFill();
        openDrawings_.push_back(++drawingCounter_);
    });
}

void ImageOutputDev::endForm(Ref) {
    guarded("form", [&] { flushDeferredFill(); });
    if (!openDrawings_.empty()) openDrawings_.pop_back();
}

void ImageOutputDev::beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool, bool) {
    beginForm(Ref::INVALID());
}

void ImageOutputDev::endTransparencyGroup(GfxState*) { endForm(Ref::INVALID()); }

}  // namespace tessaly
