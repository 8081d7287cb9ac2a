#include "extract/PicturePlacement.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "extract/ClipPaths.h"
#include "extract/PictureFiles.h"
#include "platform/ImageSurface.h"
#include "records/Geometry.h"

namespace tessaly {

namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;

// A subpath needs this many points to enclose an area (and to have the diagonal point 2).
constexpr int kMinClipPoints = 3;
// Largest side, in pixels, of a clipped or cropped picture; beyond it the picture is resampled to
// fit (Cairo cannot make larger surfaces, and such sizes only come from tiny boxes of huge images).
constexpr double kMaxPictureSide = 8192;

// Luminance weights: the 32-bit floats nearest 0.299 and 0.587, and 0.114.
constexpr double kRedWeight = 0.29899999499320984;
constexpr double kGreenWeight = 0.5870000123977661;
constexpr double kBlueWeight = 0.114;
constexpr int kMaxChannel = 255;

struct Point {
    float x;
    float y;
};

Point transform(const std::array<double, 6>& m, double x, double y) {
    const PlanePoint p = applyToPoint(m, x, y);
    return Point{static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Draws `picture` at the record's box with its rotation (degrees, about the box centre) and
// vertical flip, with `scale` output pixels per point and (originX, originY) at pixel (0, 0).
void drawPlaced(cairo_t* cr, const ImageSurface& picture, const CKS_ImageInfo& record, double scale, double originX,
                double originY) {
    cairo_save(cr);
    cairo_translate(cr, scale * (record.x + record.width / 2 - originX),
                    scale * (record.y + record.height / 2 - originY));
    cairo_rotate(cr, record.rotation * kPi / 180);
    if (record.flipV) cairo_scale(cr, 1, -1);
    cairo_scale(cr, scale * record.width / picture.width(), scale * record.height / picture.height());
    cairo_set_source_surface(cr, picture.cairoSurface(), -picture.width() / 2.0, -picture.height() / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A side in whole pixels, at least 1; not a number gives 1, and the cap keeps it an int.
int truncatedSide(double pixels) {
    if (!(pixels >= 1)) return 1;
    return static_cast<int>(std::min(pixels, kMaxPictureSide));
}

bool clipToSubpath(CKS_ImageInfo& record, const std::vector<PathPoint>& points, PictureWriteFailures* failures) {
    ImageSurface picture = loadPicture(record);
    if (!picture.valid()) return false;
    if (record.width <= 0 || record.height <= 0) return true;  // nothing visible to cut

    const double xMin = record.clipBox[0], yMin = record.clipBox[1];
    const double boxWidth = record.clipBox[2] - xMin, boxHeight = record.clipBox[3] - yMin;
    if (boxWidth <= 0 || boxHeight <= 0) {  // an empty clip shows nothing
        hidePicture(record);
        return true;
    }
    double r = std::max(picture.width() / record.width, picture.height() / record.height);
    r = std::min({r, kMaxPictureSide / boxWidth, kMaxPictureSide / boxHeight});

    ImageSurface result(PixelFormat::Argb32, truncatedSide(r * boxWidth), truncatedSide(r * boxHeight));
    if (!result.valid()) return true;  // leave the picture unclipped
    cairo_t* cr = cairo_create(result.cairoSurface());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    traceClipSubpath(cr, points, xMin, yMin, r);
    cairo_clip(cr);
    drawPlaced(cr, picture, record, r, xMin, yMin);
    cairo_destroy(cr);

    record.x = xMin;
    record.y = yMin;
    record.width = boxWidth;
    record.height = boxHeight;
    record.rotation = 0;
    record.flipV = 0;
    return rewritePicture(record, result, failures);
}

}  // namespace

int maskLuminance(int r, int g, int b) {
    const double sum = kRedWeight * r + kGreenWeight * g + kBlueWeight * b;
    return std::min(kMaxChannel, static_cast<int>(sum));
}

namespace {

// Whether clipping or cropping will rewrite the picture's file: the costly part of placing it.
bool placementChangesFile(const CKS_ImageInfo& record) {
    for (const std::vector<PathPoint>& subpath : clipSubpathsOf(record))
        if (static_cast<int>(subpath.size()) >= kMinClipPoints &&
            !isPageSizedClip(subpath, record.pageWidth, record.pageHeight))
            return true;
    return (record.x < 0 || record.y < 0) && record.width > 0 && record.height > 0 && record.rotation == 0 &&
           !record.flipV;
}

// Takes the file and box of the same picture placed before. False when there is none, or its
// file could not be copied (then it is forgotten).
bool reusePlacement(CKS_ImageInfo& record, PlacedPictureCache& cache, const std::string& key) {
    const PlacedPictureCache::Placed* placed = cache.find(key);
    if (!placed) return false;
    if (!replacePictureWithCopy(record, placed->filePath)) {
        cache.forget(key);
        return false;
    }
    record.x = placed->x;
    record.y = placed->y;
    record.width = placed->width;
    record.height = placed->height;
    record.rotation = placed->rotation;
    record.flipH = placed->flipH;
    record.flipV = placed->flipV;
    return true;
}

}  // namespace

bool computePlacement(CKS_ImageInfo& record, PlacedPictureCache* cache, PictureWriteFailures* failures) {
    if (record.placed == 1) return true;
    const Point p0 = transform(record.ctm, 0, 0);
    const Point p1 = transform(record.ctm, 1, 0);
    const Point p2 = transform(record.ctm, 1, 1);
    record.width = std::hypot(double{p1.x} - p0.x, double{p1.y} - p0.y);
    record.height = std::hypot(double{p2.x} - p1.x, double{p2.y} - p1.y);
    const float centreX = static_cast<float>((double{p0.x} + p2.x) / 2);
    const float centreY = static_cast<float>((double{p0.y} + p2.y) / 2);
    record.x = centreX - record.width / 2;
    record.y = centreY - record.height / 2;

    double rotation = std::atan2(double{p1.y} - p0.y, double{p1.x} - p0.x) * 180 / kPi;
    if (rotation < 0) rotation += kFullTurnDegrees;
    if (rotation >= kFullTurnDegrees) rotation -= kFullTurnDegrees;
    record.rotation = static_cast<float>(rotation);
    if (record.rotation >= static_cast<float>(kFullTurnDegrees)) record.rotation = 0;  // float rounding of 359.99999...
    record.flipH = 0;
    const double turn = (double{p2.y} - p1.y) * (double{p1.x} - p0.x) - (double{p1.y} - p0.y) * (double{p2.x} - p1.x);
    record.flipV = turn > 0 ? 1 : 0;

    std::string key;
    if (cache && placementChangesFile(record)) {
        key = PlacedPictureCache::keyOf(record);
        if (!key.empty() && reusePlacement(record, *cache, key)) return true;
    }
    bool usable = applyClipPaths(record, failures) && cropOffPage(record, failures);
    if (!usable) hidePicture(record);
    record.width = std::max(record.width, 0.0);
    record.height = std::max(record.height, 0.0);
    if (usable && !key.empty()) cache->remember(key, record);
    return usable;
}

bool applyClipPaths(CKS_ImageInfo& record, PictureWriteFailures* failures) {
    for (const std::vector<PathPoint>& subpath : clipSubpathsOf(record)) {
        if (static_cast<int>(subpath.size()) < kMinClipPoints) continue;
        if (isPageSizedClip(subpath, record.pageWidth, record.pageHeight)) continue;
        if (!clipToSubpath(record, subpath, failures)) return false;
        if (record.width <= 0 || record.height <= 0) break;
    }
    return true;
}

bool cropOffPage(CKS_ImageInfo& record, PictureWriteFailures* failures) {
    if (record.x >= 0 && record.y >= 0) return true;
    if (record.width <= 0 || record.height <= 0) return true;
    // A rotated or flipped picture's file rows and columns do not run along the page's edges;
    // such a picture is left whole (the slide shows the part that lies on it).
    if (record.rotation != 0 || record.flipV) return true;

    ImageSurface picture = loadPicture(record);
    if (!picture.valid()) return false;
    const double scaleX = picture.width() / record.width;
    const double scaleY = picture.height() / record.height;

    const double cutX = record.x < 0 ? -record.x : 0;
    const double cutY = record.y < 0 ? -record.y : 0;
    double width = std::min(record.width - cutX, record.pageWidth);
    double height = std::min(record.height - cutY, record.pageHeight);
    if (record.x < 0) record.x = 0;
    if (record.y < 0) record.y = 0;
    if (width <= 0 || height <= 0) {  // entirely off the page
        record.width = std::max(width, 0.0);
        record.height = std::max(height, 0.0);
        return true;
    }
    const double outScaleX = std::min(scaleX, kMaxPictureSide / width);
    const double outScaleY = std::min(scaleY, kMaxPictureSide / height);
    ImageSurface result(picture.format(), truncatedSide(outScaleX * width), truncatedSide(outScaleY * height));
    record.width = width;
    record.height = height;
    if (!result.valid()) return true;
    cairo_t* cr = cairo_create(result.cairoSurface());
    cairo_scale(cr, outScaleX / scaleX, outScaleY / scaleY);
    cairo_set_source_surface(cr, picture.cairoSurface(), -cutX * scaleX, -cutY * scaleY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    return rewritePicture(record, result, failures);
}

namespace {

// The image's pixels with the mask's luminance as alpha, into the image's file. False when the
// image had to be hidden.
bool mergeWithMask(CKS_ImageInfo& image, const CKS_ImageInfo& mask, PictureWriteFailures* failures) {
    ImageSurface colour = loadPicture(image);
    if (!colour.valid()) {
        hidePicture(image);
        return false;
    }
    ImageSurface alpha = loadPicture(mask);
    if (!alpha.valid()) return false;  // shown opaque
    ImageSurface merged(PixelFormat::Argb32, colour.width(), colour.height());
    if (!merged.valid()) return false;
    for (int y = 0; y < colour.height(); ++y) {
        const int maskY = static_cast<int>(static_cast<long long>(y) * alpha.height() / colour.height());
        const std::uint32_t* maskRow = alpha.row(maskY);
        std::uint32_t* out = merged.row(y);
        for (int x = 0; x < colour.width(); ++x) {
            const int maskX = static_cast<int>(static_cast<long long>(x) * alpha.width() / colour.width());
            // The mask is read as opaque RGB: a clipped-away (transparent) mask pixel is black.
            const std::uint32_t word = maskRow[maskX];
            const int luminance = maskLuminance((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
            Rgba pixel = colour.pixel(x, y);
            pixel.a = static_cast<std::uint8_t>((pixel.a * luminance + kMaxChannel / 2) / kMaxChannel);
            out[x] = platform::packPixel(PixelFormat::Argb32, pixel);
        }
    }
    merged.markDirty();
    if (rewritePicture(image, merged, failures)) return true;
    hidePicture(image);
    return false;
}

}  // namespace

void mergeSoftMaskPairs(const std::vector<CKS_ImageInfo*>& records, MergedPictureCache* cache,
                        PictureWriteFailures* failures) {
    for (size_t i = 0; i < records.size(); ++i) {
        CKS_ImageInfo& image = *records[i];
        if (image.maskPairFlag != 1 || image.kind != CKS_ImageInfo::kPicture) continue;
        image.maskPairFlag = 0;
        if (i + 1 >= records.size()) break;
        CKS_ImageInfo& mask = *records[i + 1];
        if (mask.kind != CKS_ImageInfo::kPicture) continue;
        mask.maskPairFlag = 1;
        ++i;
        if (image.width <= 0 || image.height <= 0) continue;  // hidden already

        const std::string key = cache ? MergedPictureCache::keyOf(image.filePath, mask.filePath) : std::string();
        if (!key.empty()) {
            if (const std::string* earlier = cache->find(key)) {
                if (replacePictureWithCopy(image, *earlier)) continue;
                cache->forget(key);
            }
        }
        if (mergeWithMask(image, mask, failures) && !key.empty()) cache->remember(key, image.filePath);
    }
}

}  // namespace tessaly
