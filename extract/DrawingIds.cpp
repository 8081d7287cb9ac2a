// Drawing ids of the image collector's records. A figure is often drawn as a form XObject or a
// transparency group; its records share one id so that the slide writer puts them into one group
// (and merges its paths only with each other). Runs of paths under a clip get no id of their own:
// measured on slide decks, where nearly every path sits in its own q ... Q with a clip, such ids
// kept the writer from joining same-look paths and nearly doubled the shapes of a slide.

#include "GfxState.h"
#include "extract/ImageOutputDev.h"

namespace tessaly {

int ImageOutputDev::currentDrawing() const { return openDrawings_.empty() ? 0 : openDrawings_.front(); }

void ImageOutputDev::openDrawing() {
    guarded("form", [&] {
        flushPending();
        openDrawings_.push_back(++drawingCounter_);
    });
}

void ImageOutputDev::closeDrawing() {
    guarded("form", [&] { flushPending(); });
    if (!openDrawings_.empty()) openDrawings_.pop_back();
}

void ImageOutputDev::beginForm(Ref) {
    // Every form drawn counts, however often the same form is drawn: the core expands each time.
    workBudget_.take(PageWork::FormsDrawn);
    openDrawing();
}

void ImageOutputDev::endForm(Ref) { closeDrawing(); }

void ImageOutputDev::beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool, bool) {
    openDrawing();
}

void ImageOutputDev::endTransparencyGroup(GfxState*) { closeDrawing(); }

}  // namespace tessaly
