#pragma once
// The graphic record: one picture (`kind` 0) or one freeform (`kind` 1) of a page, in the image
// collector's record list, whose order is the slide's z-order.
//
// A KSObject: created with `new`, zero-filled (strings empty) and with a retain count of 1, and
// released by the image collector's clearRecords. Its className is "KSObject" like every class
// that declares no name of its own.
//
// All coordinates are device-space points of the displayed page (top-left origin, y downward).
// The record is large (the recorded clip paths alone take 128 KiB), so it lives on the heap and
// is copied only through copy().

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/PathElement.h"
#include "foundation/KSObject.h"

namespace tessaly {

// The recorded clip subpaths of a graphic record: `Slots` slots of `Points` points, all zero until
// the first write. Most records (every freeform) never hold a clip, so the 128 KiB of points are
// allocated only when a slot is written; reading an untouched record gives zeros.
template <int Slots, int Points>
class ClipPathSlots {
public:
    using Slot = std::array<PathPoint, Points>;
    using Storage = std::array<Slot, Slots>;

    ClipPathSlots() = default;
    ClipPathSlots(const ClipPathSlots& other)
        : storage_(other.storage_ ? std::make_unique<Storage>(*other.storage_) : nullptr) {}
    ClipPathSlots& operator=(const ClipPathSlots& other) {
        if (this != &other) storage_ = other.storage_ ? std::make_unique<Storage>(*other.storage_) : nullptr;
        return *this;
    }

    Slot& operator[](size_t slot) {
        if (!storage_) storage_ = std::make_unique<Storage>();  // value-initialised: all zero
        return (*storage_)[slot];
    }
    const Slot& operator[](size_t slot) const { return points()[slot]; }
    const Slot* begin() const { return points().data(); }
    const Slot* end() const { return points().data() + Slots; }

private:
    const Storage& points() const {
        static const Storage kZeros{};
        return storage_ ? *storage_ : kZeros;
    }
    std::unique_ptr<Storage> storage_;
};

class CKS_ImageInfo : public KSObject {
public:
    // Values of `kind`.
    static constexpr int kPicture = 0;
    static constexpr int kFreeform = 1;

    // Storage of the recorded clip paths: 128 slots of up to 128 points each. Only the first
    // kMaxClipPaths slots can be counted, since the point-count table has 32 entries; recording
    // stops at that capacity.
    static constexpr int kClipPathSlots = 128;
    static constexpr int kMaxClipPathPoints = 128;
    static constexpr int kMaxClipPaths = 32;

    // Dash lengths kept per freeform.
    static constexpr int kMaxDashCount = 128;

    // Everything 0, every string and list empty.
    CKS_ImageInfo() = default;
    ~CKS_ImageInfo() override = default;

    CKS_ImageInfo& operator=(const CKS_ImageInfo&) = delete;

    // A new record with every field of this one and a retain count of 1, owned by the caller.
    CKS_ImageInfo* copy() const override;

    // Picture fields, in declaration order.
    double pixelWidth = 0.0;  // size of the source image in samples
    double pixelHeight = 0.0;
    double x = 0.0;  // the picture's box: top-left corner and size
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double pageWidth = 0.0;  // page size in points
    double pageHeight = 0.0;
    double pageRotate = 0.0;          // page rotation in degrees
    std::array<double, 6> ctm{};      // maps the image's unit square to device space
    std::array<double, 4> clipBox{};  // device clip box: xMin, yMin, xMax, yMax
    double bitsPerComponent = 0.0;    // 24 for image masks and shade fills
    std::string filePath;             // absolute path of the picture file (UTF-8)
    int pageNumber = 0;               // 1-based PDF page number
    int maskPairFlag = 0;             // 1: part of an image-and-soft-mask pair not yet merged
    ClipPathSlots<kClipPathSlots, kMaxClipPathPoints> clipPathPoints;
    int clipPathCount = 0;                                 // number of recorded clip subpaths
    std::array<int, kMaxClipPaths> clipPathPointCounts{};  // points of each recorded subpath
    float rotation = 0.0f;  // degrees, 0 <= rotation < 360, clockwise as seen on the page
    int flipH = 0;          // always 0
    int flipV = 0;          // 0 or 1
    int kind = kPicture;    // kPicture or kFreeform
    int placed = 0;         // 1: box, rotation and flip were set directly instead of from ctm

    // Freeform fields (pageNumber, pageWidth, pageHeight and pageRotate are shared with pictures).
    int lastSegmentKind = 0;  // from the interpreter: 1 after a line, 2 after a curve
    std::uint8_t filled = 0;
    std::uint8_t stroked = 0;
    std::array<double, 6> pathCtm{};                // transformation matrix of the graphics state
    std::array<double, kMaxDashCount> dashArray{};  // dash lengths in user space, unscaled
    int dashCount = 0;
    double dashPhase = 0.0;
    double lineJoin = 0.0;  // PDF line join and line cap numbers (0, 1, 2)
    double lineCap = 0.0;
    double lineWidth = 0.0;  // points
    double miterLimit = 0.0;
    std::array<std::uint8_t, 3> strokeRGB{};
    std::array<std::uint8_t, 3> fillRGB{};
    double fillOpacity = 0.0;  // 0 to 1
    // The drawing the record belongs to on its page: a form the page draws, or paths drawn under one
    // clip; 0 for none. Consecutive graphics of one drawing become one group on the slide.
    int drawing = 0;
    double strokeOpacity = 0.0;
    std::vector<PathElement> elements;  // the path, in order
    double boxX = 0.0;                  // box of the kept points, in points
    double boxY = 0.0;
    double boxWidth = 0.0;
    double boxHeight = 0.0;

private:
    CKS_ImageInfo(const CKS_ImageInfo& other) = default;
};

static_assert(sizeof(PathPoint) == 2 * sizeof(float), "a recorded point is two packed floats");

}  // namespace tessaly
