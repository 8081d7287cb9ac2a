#include "extract/ImageOutputDev.h"
#include "extract/TextCollector.h"

#include <cerrno>

#include "GfxFont.h"
#include "GfxState.h"

namespace tessaly {

ImageOutputDev::ImageOutputDev(const char* fileRoot) : fileRoot_(fileRoot ? fileRoot : "") {
    ok_ = findImageEncoder("PNG", pngEncoder_);
}

ImageOutputDev::~ImageOutputDev() { clearRecords(); }

void ImageOutputDev::setImagesFolder(const std::string& folder) {
    imagesFolder_ = folder;
    std::string placed = folder;
    if (!placed.empty() && placed.back() != '/') placed += '/';
    placedPictures_.setFolder(placed + kPlacedPicturesFolder);
}

bool ImageOutputDev::findImageEncoder(const char* formatWord, platform::ImageEncoderId& encoder) {
    return platform::findImageEncoder(formatWord ? formatWord : "", encoder);
}

bool ImageOutputDev::firstRecordPageSize(double& width, double& height) const {
    if (records_.empty()) return false;
    width = records_.front()->pageWidth;
    height = records_.front()->pageHeight;
    return true;
}

void ImageOutputDev::clearRecords() {
    for (CKS_ImageInfo* record : records_) record->release();
    records_.clear();
}

void ImageOutputDev::appendRecord(CKS_ImageInfo* record) {
    if (!record) return;
    if (record->drawing == 0) record->drawing = currentDrawing();
    try {
        records_.push_back(record);
    } catch (...) {
        record->release();  // the list could not take it over
        throw;
    }
}

void ImageOutputDev::removeRecordsOfKind(int kind) {
    std::vector<CKS_ImageInfo*> kept;
    for (CKS_ImageInfo* record : records_) {
        if (record->kind == kind)
            record->release();
        else
            kept.push_back(record);
    }
    records_ = std::move(kept);
}

bool ImageOutputDev::useShadedFills(int type) {
    // Every shading type becomes one picture, which keeps the core from painting shadings as many
    // small fills (which would become freeforms).
    constexpr int kFirstShadingType = 1;  // function-based
    constexpr int kLastShadingType = 7;   // tensor-product patch mesh
    return type >= kFirstShadingType && type <= kLastShadingType;
}

void ImageOutputDev::leaveOut(const char* object, const char* why) noexcept {
    try {
        leftOut_.push_back(std::string(object) + ": " + why);
    } catch (...) {
        try {
            leftOut_.emplace_back(object);
        } catch (...) {
            // Nothing can be stored: the object is still left out, only unreported.
        }
    }
}

void ImageOutputDev::startPage(int pageNum, GfxState*, XRef* xref) {
    pageNumber_ = pageNum;
    xref_ = xref;
    glyphRules_.reset();
    glyphOutlines_.clear();
    leftOut_.clear();
    workBudget_.startPage();
    extras_ = StateExtras{};
    savedExtras_.clear();
    deferredFill_.reset();
    lastSegmentKind_ = 1;
    shadeFillCounter_ = 0;
    inStringOp_ = false;
    type3GlyphDepth_ = 0;
    glyphCanvas_.clear();
    inPatternImageMask_ = false;
    maskPairFlag_ = 0;
    keepClipPaths_ = false;
    drawingCounter_ = 0;
    openDrawings_.clear();
}

void ImageOutputDev::endPage() {
    guarded("path", [&] { flushPending(); });
    if (workBudget_.spent()) leaveOut("the rest of the page's graphics", workBudget_.reason().c_str());
}

void ImageOutputDev::saveState(GfxState*) {
    // A level that cannot be saved (memory exhausted) is missing at its restore, which then
    // restores the clip paths of the level below.
    guarded("path", [&] {
        flushDeferredFill();  // glyphs gathered so far keep gathering: saving changes no clip
        savedExtras_.push_back(extras_);
    });
}

void ImageOutputDev::restoreState(GfxState*) {
    // Glyphs keep gathering: each is cut to its own clip.
    guarded("path", [&] { flushDeferredFill(); });
    if (savedExtras_.empty()) return;  // unbalanced Q: the core ignores it as well
    extras_ = std::move(savedExtras_.back());
    savedExtras_.pop_back();
}

void ImageOutputDev::beginStringOp(GfxState*) { inStringOp_ = true; }

void ImageOutputDev::endStringOp(GfxState*) { inStringOp_ = false; }

bool ImageOutputDev::beginType3Char(GfxState* state, double, double, double, double, CharCode, const Unicode* u,
                                    int uLen) {
    // True skips the glyph: the text collector shows what carries text, and invisible text draws
    // nothing, nor does a page past its work budget.
    if (!workBudget_.take(PageWork::TextCharacters)) return true;
    constexpr int kInvisibleRenderBits = 3;
    if (carriesText(u, uLen) || (state->getRender() & kInvisibleRenderBits) == kInvisibleRenderBits) return true;
    ++type3GlyphDepth_;
    return false;
}

void ImageOutputDev::endType3Char(GfxState*) {
    if (type3GlyphDepth_ > 0) --type3GlyphDepth_;
}

void ImageOutputDev::drawChar(GfxState* state, double x, double y, double, double, double originX, double originY,
                              CharCode code, int, const Unicode*, int) {
    const std::shared_ptr<GfxFont>& font = state->getFont();
    if (!font) return;
    if (!glyphRules_ || glyphRules_->font() != font) glyphRules_.emplace(font);
    if (!glyphRules_->drawsGlyph(code)) return;
    // Invisible glyphs draw nothing; glyphs that only clip are left to the text's own clip.
    constexpr int kRenderModeBits = 3, kStroke = 1, kInvisible = 3;
    const int render = state->getRender();
    if ((render & kRenderModeBits) == kInvisible || render > kInvisible) return;
    if (!workBudget_.take(PageWork::TextCharacters)) return;
    guardedDrawing("glyph", [&] {
        // The glyph's em square in user space: the text matrix scaled by the font size and the
        // horizontal scaling, at the glyph's origin.
        double ax = 0, ay = 0, cx = 0, cy = 0;
        state->textTransformDelta(state->getFontSize() * state->getHorizScaling(), 0, &ax, &ay);
        state->textTransformDelta(0, state->getFontSize(), &cx, &cy);
        const AffineMatrix placement{ax, ay, cx, cy, x - originX, y - originY};
        auto outline = std::make_unique<GfxPath>();
        if (!glyphOutlines_.appendOutline(*font, xref_, code, placement, *outline)) return;
        state->setPath(outline.release());
        if ((render & kRenderModeBits) == kStroke)
            stroke(state);
        else
            fill(state);
        state->clearPath();
    });
}

// Pixels per point of the picture of a string's bitmap glyphs (hatching lines are a fraction of a
// point wide; at one pixel per point they blur into a light grey).
constexpr double kGlyphPixelsPerPoint = 3;

void ImageOutputDev::flushGlyphCanvas() {
    if (glyphCanvas_.empty()) return;
    const ShadeBox box = glyphCanvas_.box();
    if (shadeBoxTooLarge(box)) {
        leaveOut("type 3 glyphs", "their area is beyond the picture size limits");
    } else if (isDrawableShadeBox(box)) {
        // Bitmap glyphs are drawn at their device size: a finer picture keeps their thin strokes.
        const ShadeBox fine{0, 0, box.width * kGlyphPixelsPerPoint, box.height * kGlyphPixelsPerPoint};
        const double pixelsPerPoint = shadeBoxTooLarge(fine) ? 1 : kGlyphPixelsPerPoint;
        const platform::ImageSurface picture = glyphCanvas_.render(box, pixelsPerPoint);
        const std::string path = nextShadeFillPath();
        if (!picture.valid())
            error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
        else if (!platform::savePng(picture, path))
            reportWriteFailure(path, errno, &writeFailures_);
        else
            placeShadeFill(glyphPage_, box, path, pixelsPerPoint, false);
    }
    glyphCanvas_.clear();
}

void ImageOutputDev::flushPending() {
    if (type3GlyphDepth_ == 0) flushGlyphCanvas();
    flushDeferredFill();
}

}  // namespace tessaly
