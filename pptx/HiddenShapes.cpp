#include "pptx/HiddenShapes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "pptx/KSPPTXFreeform.h"

namespace tessaly::pptx {

namespace {

using Box = KSPPTXShape::Box;

// Whether the freeform's fill hides what lies below it.
bool coversBelow(const KSPPTXFreeform& f) { return f.filled && f.fillOpacity >= 1.0f; }

// The opaque fills painted so far, as coverage over one area of the slide.
class CoverMask {
public:
    // `area` holds every fill that can be painted into the mask.
    explicit CoverMask(const Box& area)
        : area_(area),
          scale_(std::min(kCoverPixelsPerPoint, kMaxCoverSide / static_cast<double>(std::max(area.width, area.height)))),
          width_(std::max(1, static_cast<int>(std::ceil(area.width * scale_)))),
          height_(std::max(1, static_cast<int>(std::ceil(area.height * scale_)))),
          surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_)),
          measureSurface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)),
          measure_(cairo_create(measureSurface_)) {}
    ~CoverMask() {
        cairo_destroy(measure_);
        cairo_surface_destroy(measureSurface_);
        cairo_surface_destroy(surface_);
    }
    CoverMask(const CoverMask&) = delete;
    CoverMask& operator=(const CoverMask&) = delete;

    bool valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }

    // Whether the slide's pixel budget for tests is spent: nothing further is tested.
    bool spent() const { return testedPixels_ > kMaxCoverTestPixels; }

    // Adds the fills of every path of `freeform` (a filled one), without its outline.
    void add(const KSPPTXFreeform& freeform, const std::vector<PathExtent>& paths) {
        cairo_t* cr = cairo_create(surface_);
        placeInto(cr, 0, 0);
        // The slide's viewers leave the inner rings of a path open (even-odd); the path's fill rule
        // on the page is not kept, and even-odd never covers more than non-zero winding.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        for (const PathExtent& path : paths) drawPaint(cr, freeform, pathPoints(freeform, path.path), false);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
        painted_ = true;
    }

    // Whether every path of `freeform` lies under the fills added so far.
    bool hides(const KSPPTXFreeform& freeform, const std::vector<PathExtent>& paths) {
        if (!painted_ || paths.empty()) return false;
        for (const PathExtent& path : paths)
            if (!hidesPath(freeform, path)) return false;
        return true;
    }

private:
    // Pixel columns and rows of the mask that `box` touches; empty when it reaches outside it.
    struct PixelSpan {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    std::optional<PixelSpan> spanOf(const Box& box) const {
        if (!(box.x >= area_.x && box.y >= area_.y && box.x + box.width <= area_.x + area_.width &&
              box.y + box.height <= area_.y + area_.height))
            return std::nullopt;
        PixelSpan span;
        span.left = std::max(0, static_cast<int>(std::floor((box.x - area_.x) * scale_)) - 1);
        span.top = std::max(0, static_cast<int>(std::floor((box.y - area_.y) * scale_)) - 1);
        span.right = std::min(width_, static_cast<int>(std::ceil((box.x + box.width - area_.x) * scale_)) + 1);
        span.bottom = std::min(height_, static_cast<int>(std::ceil((box.y + box.height - area_.y) * scale_)) + 1);
        if (span.right <= span.left || span.bottom <= span.top) return std::nullopt;
        return span;
    }

    // Maps slide points onto the mask's pixels, shifted by (`left`, `top`) pixels.
    void placeInto(cairo_t* cr, int left, int top) const {
        cairo_translate(cr, -left, -top);
        cairo_scale(cr, scale_, scale_);
        cairo_translate(cr, -area_.x, -area_.y);
    }

    bool hidesPath(const KSPPTXFreeform& freeform, const PathExtent& path) {
        const std::vector<FreeformPoint>& points = pathPoints(freeform, path.path);
        // Measured with its mitred corners, which reach further out than its extent.
        const std::optional<Box> box = paintBox(measure_, freeform, points);
        if (!box) return false;
        const std::optional<PixelSpan> span = spanOf(*box);
        if (!span) return false;
        const int width = span->right - span->left, height = span->bottom - span->top;
        testedPixels_ += static_cast<long long>(width) * height;
        if (spent()) return false;
        cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        if (cairo_surface_status(own) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(own);
            return false;
        }
        cairo_t* cr = cairo_create(own);
        placeInto(cr, span->left, span->top);
        drawPaint(cr, freeform, points, true);
        cairo_destroy(cr);
        cairo_surface_flush(own);
        const unsigned char* paint = cairo_image_surface_get_data(own);
        const int paintStride = cairo_image_surface_get_stride(own);
        const unsigned char* cover = cairo_image_surface_get_data(surface_);
        const int coverStride = cairo_image_surface_get_stride(surface_);
        // Showing share of a pixel: its coverage times what the fills above leave uncovered.
        const int limit =
            static_cast<int>((freeform.stroked ? kMaxShowingStrokeCoverage : kMaxShowingCoverage) * 255 * 255);
        bool hidden = true;
        for (int y = 0; y < height && hidden; ++y)
            for (int x = 0; x < width; ++x) {
                const int mine = paint[y * paintStride + x];
                const int above = cover[(span->top + y) * coverStride + span->left + x];
                if (mine * (255 - above) > limit) {
                    hidden = false;
                    break;
                }
            }
        cairo_surface_destroy(own);
        return hidden;
    }

    Box area_;
    double scale_;
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_surface_t* measureSurface_;  // a pixel to measure paths' paint boxes in
    cairo_t* measure_;
    bool painted_ = false;
    long long testedPixels_ = 0;  // pixels of the paths tested so far
};

// The box holding every path of the freeforms that cover what lies below them; nothing when
// there is none.
std::optional<Box> coveringArea(const std::vector<std::unique_ptr<KSPPTXShape>>& shapes,
                                const std::vector<std::vector<PathExtent>>& extents) {
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (size_t k = 0; k < shapes.size(); ++k) {
        const auto* freeform = dynamic_cast<const KSPPTXFreeform*>(shapes[k].get());
        if (!freeform || !coversBelow(*freeform)) continue;
        for (const PathExtent& path : extents[k]) {
            if (!std::isfinite(path.box.x) || !std::isfinite(path.box.y) || !std::isfinite(path.box.width) ||
                !std::isfinite(path.box.height))
                continue;
            left = std::min(left, path.box.x);
            top = std::min(top, path.box.y);
            right = std::max(right, path.box.x + path.box.width);
            bottom = std::max(bottom, path.box.y + path.box.height);
        }
    }
    if (!(right > left && bottom > top)) return std::nullopt;
    return Box{left, top, right - left, bottom - top};
}

}  // namespace

void removeHiddenFreeforms(std::vector<std::unique_ptr<KSPPTXShape>>& shapes,
                           std::vector<std::vector<PathExtent>>& extents) {
    if (extents.size() != shapes.size()) return;
    const std::optional<Box> area = coveringArea(shapes, extents);
    if (!area) return;
    CoverMask mask(*area);
    if (!mask.valid()) return;
    std::vector<bool> hidden(shapes.size(), false);
    // From the top down: each freeform is tested against the fills drawn after it.
    for (size_t k = shapes.size(); k-- > 0;) {
        // Once the budget is spent the shapes below are kept, and painting more fills is no use.
        if (mask.spent()) break;
        const auto* freeform = dynamic_cast<const KSPPTXFreeform*>(shapes[k].get());
        if (!freeform) continue;
        if (mask.hides(*freeform, extents[k])) {
            hidden[k] = true;
            continue;
        }
        if (coversBelow(*freeform)) mask.add(*freeform, extents[k]);
    }
    size_t kept = 0;
    for (size_t k = 0; k < shapes.size(); ++k) {
        if (hidden[k]) continue;
        if (kept != k) {
            shapes[kept] = std::move(shapes[k]);
            extents[kept] = std::move(extents[k]);
        }
        ++kept;
    }
    shapes.resize(kept);
    extents.resize(kept);
}

}  // namespace tessaly::pptx
