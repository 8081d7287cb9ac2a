#include "extract/ImageOutputDev.h"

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

void ImageOutputDev::startPage(int pageNum, GfxState*, XRef*) {
    pageNumber_ = pageNum;
    leftOut_.clear();
    extras_ = StateExtras{};
    savedExtras_.clear();
    deferredFill_.reset();
    lastSegmentKind_ = 1;
    shadeFillCounter_ = 0;
    inStringOp_ = false;
    inPatternImageMask_ = false;
    maskPairFlag_ = 0;
    keepClipPaths_ = false;
    drawingCounter_ = 0;
    openDrawings_.clear();
}

void ImageOutputDev::endPage() {
    guarded("path", [&] { flushDeferredFill(); });
}

void ImageOutputDev::saveState(GfxState*) {
    // A level that cannot be saved (memory exhausted) is missing at its restore, which then
    // restores the clip paths of the level below.
    guarded("path", [&] {
        flushDeferredFill();
        savedExtras_.push_back(extras_);
    });
}

void ImageOutputDev::restoreState(GfxState*) {
    guarded("path", [&] { flushDeferredFill(); });
    if (savedExtras_.empty()) return;  // unbalanced Q: the core ignores it as well
    extras_ = std::move(savedExtras_.back());
    savedExtras_.pop_back();
}

void ImageOutputDev::beginStringOp(GfxState*) { inStringOp_ = true; }

void ImageOutputDev::endStringOp(GfxState*) { inStringOp_ = false; }

}  // namespace tessaly
