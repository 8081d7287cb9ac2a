// Image callbacks of the image collector: every image and image mask becomes a picture file in the
// page's folder and a picture record. Non-inline DCT images in grey or RGB keep their JPEG bytes;
// everything else is decoded and written as PNG, with transparency where a stencil mask, an
// explicit mask or a colour key says so.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Error.h"
#include "GfxState.h"
#include "Stream.h"
#include "extract/ImageOutputDev.h"
#include "extract/PathGeometry.h"
#include "extract/PictureFiles.h"
#include "extract/PicturePlacement.h"
#include "platform/FileSystem.h"

namespace tessaly {

namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;

constexpr int kImageMaskBits = 24;  // image masks are recorded as 24-bit pictures
constexpr int kCopyBlock = 64 * 1024;
constexpr std::uint8_t kOpaque = 255;
constexpr double kOpacityToByte = 255.0;

// JPEG bytes can stand for the picture only when the decoder would show them as they are: grey or
// RGB samples with the default decode range and no colour key.
bool canPassThroughJpeg(Stream* str, GfxImageColorMap* colorMap, const int* maskColors, bool inlineImg) {
    if (str->getKind() != strDCT || inlineImg || maskColors) return false;
    const int comps = colorMap->getNumPixelComps();
    if (comps != 1 && comps != 3) return false;
    const GfxColorSpaceMode mode = colorMap->getColorSpace()->getMode();
    if (mode != csDeviceGray && mode != csDeviceRGB && mode != csCalGray && mode != csCalRGB && mode != csICCBased)
        return false;
    for (int i = 0; i < comps; ++i)
        if (colorMap->getDecodeLow(i) != 0 || colorMap->getDecodeHigh(i) != 1) return false;
    return true;
}

// Copies the undecoded bytes beneath the DCT filter. Reports a file that cannot be opened, and
// notes in `failures` a file that cannot be opened or written.
bool copyJpegBytes(Stream* str, const std::string& path, PictureWriteFailures& failures) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        failures.note(path, errno);
        error(errIO, -1, "Couldn't open image file '{0:s}'", path.c_str());
        return false;
    }
    Stream* raw = str->getNextStream();
    bool ok = raw != nullptr;
    bool written = true;
    int writeError = 0;
    if (ok) {
        raw->reset();
        std::vector<unsigned char> block(kCopyBlock);
        int n;
        while (written && (n = raw->doGetChars(kCopyBlock, block.data())) > 0) {
            written = std::fwrite(block.data(), 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
            if (!written) writeError = errno;
        }
        raw->close();
    }
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) failures.note(path, writeError);
    ok = ok && written;
    if (!ok) error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
    return ok;
}

// A one-bit stencil read forward one row at a time, so that no more than a row of it is held: a
// mask is asked for its rows in ascending order while the picture is written. Rows past the end
// of the data read as all 0, as a short stream gives.
class StencilRows {
public:
    StencilRows(Stream* str, int width) : stream_(str, width, 1, 1), row_(static_cast<size_t>(width), 0) {
        stream_.reset();
    }
    ~StencilRows() { stream_.close(); }
    StencilRows(const StencilRows&) = delete;
    StencilRows& operator=(const StencilRows&) = delete;

    // The samples of row `y` (1 where set); `y` never goes back.
    const std::uint8_t* row(int y) {
        while (current_ < y) {
            ++current_;
            const unsigned char* line = ended_ ? nullptr : stream_.getLine();
            if (line) {
                std::copy_n(line, row_.size(), row_.begin());
            } else {
                ended_ = true;
                std::fill(row_.begin(), row_.end(), 0);
            }
        }
        return row_.data();
    }

private:
    ImageStream stream_;
    std::vector<std::uint8_t> row_;
    int current_ = -1;
    bool ended_ = false;
};

bool isColorKeyed(const unsigned char* pixel, int comps, const int* maskColors) {
    for (int c = 0; c < comps; ++c)
        if (pixel[c] < maskColors[2 * c] || pixel[c] > maskColors[2 * c + 1]) return false;
    return true;
}

}  // namespace

bool ImageOutputDev::acceptImageSize(const char* object, int width, int height) {
    if (platform::surfaceSizeAllowed(width, height)) return true;
    const std::string why = std::to_string(width) + " x " + std::to_string(height) +
                            " pixels is beyond the limits of " + std::to_string(platform::kMaxSurfaceSide) +
                            " pixels a side and " + std::to_string(platform::kMaxSurfaceBytes >> 20) + " MiB";
    leaveOut(object, why.c_str());
    return false;
}

std::string ImageOutputDev::nextImagePath(bool jpeg) {
    const std::string folder = pictureFolder(imagesFolder_, pageNumber_);
    platform::makeDirectories(folder);
    const std::string name = jpeg ? jpegImageFileName(pageNumber_, fileRoot_, imageCounter_)
                                  : pngImageFileName(pageNumber_, fileRoot_, imageCounter_);
    ++imageCounter_;  // counted whether or not the file can be written
    return folder + name;
}

ImageSurface ImageOutputDev::stencilSurface(GfxState* state, Stream* str, int width, int height, bool invert) {
    // A stencil paints the fill colour where its sample is 0 (1 with a [1 0] Decode array) and
    // leaves everything else as it was.
    ImageSurface surface(PixelFormat::Argb32, width, height);
    if (!surface.valid()) return surface;
    const auto rgb = fillColorBytes(state);
    const auto alpha = static_cast<std::uint8_t>(std::clamp(state->getFillOpacity(), 0.0, 1.0) * kOpacityToByte + 0.5);
    const std::uint32_t painted = platform::packPixel(PixelFormat::Argb32, Rgba{rgb[0], rgb[1], rgb[2], alpha});
    const std::uint8_t paintedBit = invert ? 1 : 0;
    {
        StencilRows stencil(str, width);
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = surface.row(y);
            const std::uint8_t* in = stencil.row(y);
            for (int x = 0; x < width; ++x) row[x] = in[x] == paintedBit ? painted : 0;
        }
    }
    surface.markDirty();
    return surface;
}

bool ImageOutputDev::writeStencil(GfxState* state, Stream* str, int width, int height, bool invert,
                                  const std::string& path) {
    const ImageSurface surface = stencilSurface(state, str, width, height, invert);
    if (!surface.valid()) {
        error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
        return false;
    }
    if (!platform::saveImage(surface, path, pngEncoder_)) {
        reportWriteFailure(path, errno, &writeFailures_);
        return false;
    }
    return true;
}

bool ImageOutputDev::writeImage(Stream* str, int width, int height, GfxImageColorMap* colorMap, const int* maskColors,
                                Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                                const std::string& path) {
    std::optional<StencilRows> mask;
    if (maskStr) mask.emplace(maskStr, maskWidth);
    const bool withAlpha = maskColors != nullptr || maskStr != nullptr;
    ImageSurface surface(withAlpha ? PixelFormat::Argb32 : PixelFormat::Rgb24, width, height);
    if (!surface.valid()) {
        error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
        return false;
    }
    const int comps = colorMap->getNumPixelComps();
    ImageStream stream(str, width, comps, colorMap->getBits());
    stream.reset();
    std::vector<unsigned int> rgbLine(static_cast<size_t>(width));
    // The explicit mask hides the image where its sample is 1 (0 with a [1 0] Decode array).
    const std::uint8_t hiddenBit = maskInvert ? 0 : 1;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = surface.row(y);
        unsigned char* line = stream.getLine();
        if (!line) {  // a missing row is black
            std::fill_n(row, width, withAlpha ? 0xFF000000u : 0u);
            continue;
        }
        if (colorMap->useRGBLine()) {
            colorMap->getRGBLine(line, rgbLine.data(), width);
        } else {
            for (int x = 0; x < width; ++x) {
                GfxRGB rgb;
                colorMap->getRGB(line + static_cast<ptrdiff_t>(x) * comps, &rgb);
                rgbLine[static_cast<size_t>(x)] = (colToByte(rgb.r) << 16) | (colToByte(rgb.g) << 8) | colToByte(rgb.b);
            }
        }
        const std::uint8_t* maskRow = nullptr;
        if (mask && maskHeight > 0)
            maskRow = mask->row(static_cast<int>(static_cast<long long>(y) * maskHeight / height));
        for (int x = 0; x < width; ++x) {
            std::uint32_t word = rgbLine[static_cast<size_t>(x)] & 0x00FFFFFFu;
            if (withAlpha) {
                bool hidden = maskColors && isColorKeyed(line + static_cast<ptrdiff_t>(x) * comps, comps, maskColors);
                if (maskRow) {
                    const int maskX = static_cast<int>(static_cast<long long>(x) * maskWidth / width);
                    hidden = hidden || maskRow[maskX] == hiddenBit;
                }
                word = hidden ? 0u : (word | (std::uint32_t{kOpaque} << 24));
            }
            row[x] = word;
        }
    }
    stream.close();
    surface.markDirty();
    if (!platform::saveImage(surface, path, pngEncoder_)) {
        reportWriteFailure(path, errno, &writeFailures_);
        return false;
    }
    return true;
}

bool ImageOutputDev::addPicture(GfxState* state, const std::string& path, int pixelWidth, int pixelHeight,
                                double bitsPerComponent, bool clearClipPaths) {
    auto* record = new CKS_ImageInfo();
    record->kind = CKS_ImageInfo::kPicture;
    record->pixelWidth = pixelWidth;
    record->pixelHeight = pixelHeight;
    record->bitsPerComponent = bitsPerComponent;
    record->filePath = path;
    record->pageNumber = pageNumber_;
    record->maskPairFlag = maskPairFlag_;
    record->pageWidth = state->getPageWidth();
    record->pageHeight = state->getPageHeight();
    record->pageRotate = state->getRotate();
    const double* ctm = state->getCTM();
    std::copy(ctm, ctm + 6, record->ctm.begin());
    state->getClipBBox(&record->clipBox[0], &record->clipBox[1], &record->clipBox[2], &record->clipBox[3]);
    if (!extras_.clipPaths.empty()) {
        extras_.clipPaths.copyTo(*record);
        if (clearClipPaths) extras_.clipPaths.clear();
    }
    record->placed = 0;
    // An unusable file gives no picture on the slide.
    if (!computePlacement(*record, &placedPictures_, &writeFailures_)) {
        record->release();
        return false;
    }
    appendRecord(record);
    return true;
}

void ImageOutputDev::drawImageMask(GfxState* state, Object*, Stream* str, int width, int height, bool invert, bool,
                                   bool) {
    guardedDrawing("image mask", [&] {
        flushPending();
        if (!acceptImageSize("image mask", width, height)) return;
        if (type3GlyphDepth_ > 0) {  // a glyph of a string without text: into the glyphs' picture
            if (glyphCanvas_.empty()) {
                // The glyphs' picture counts when it is begun, so that glyphs drawn before the
                // page is spent are still placed.
                if (!workBudget_.take(PageWork::Pictures)) return;
                glyphPage_ = shadePageOf(state);
            }
            const double* ctm = state->getCTM();
            double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
            state->getClipBBox(&xMin, &yMin, &xMax, &yMax);
            glyphCanvas_.add(stencilSurface(state, str, width, height, invert),
                             {ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]}, {xMin, yMin, xMax - xMin, yMax - yMin});
            // A page set entirely in such glyphs (a bitmap font without text) is placed in parts.
            if (glyphCanvas_.bytes() > kMaxGlyphCanvasBytes) flushGlyphCanvas();
            return;
        }
        if (!workBudget_.take(PageWork::Pictures)) return;
        const std::string path = nextImagePath(false);
        if (!writeStencil(state, str, width, height, invert, path)) return;
        const int savedFlag = maskPairFlag_;
        maskPairFlag_ = 0;
        addPicture(state, path, width, height, kImageMaskBits, true);
        maskPairFlag_ = savedFlag;
    });
}

void ImageOutputDev::setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height,
                                              bool invert, bool inlineImg, double*) {
    drawImageMask(state, ref, str, width, height, invert, false, inlineImg);
    inPatternImageMask_ = true;
}

void ImageOutputDev::unsetSoftMaskFromImageMask(GfxState*, double*) { inPatternImageMask_ = false; }

void ImageOutputDev::drawImageWithMask(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                                       const int* maskColors, bool inlineImg, Stream* maskStr, int maskWidth,
                                       int maskHeight, bool maskInvert) {
    flushPending();
    if (!workBudget_.take(PageWork::Pictures)) return;
    const bool jpeg = !maskStr && canPassThroughJpeg(str, colorMap, maskColors, inlineImg);
    const std::string path = nextImagePath(jpeg);
    const bool written =
        jpeg ? copyJpegBytes(str, path, writeFailures_)
             : writeImage(str, width, height, colorMap, maskColors, maskStr, maskWidth, maskHeight, maskInvert, path);
    if (!written) return;
    addPicture(state, path, width, height, colorMap->getBits(), !keepClipPaths_);
}

void ImageOutputDev::drawImage(GfxState* state, Object*, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                               bool, const int* maskColors, bool inlineImg) {
    guardedDrawing("image", [&] {
        if (!acceptImageSize("image", width, height)) return;
        drawImageWithMask(state, str, width, height, colorMap, maskColors, inlineImg, nullptr, 0, 0, false);
    });
}

void ImageOutputDev::drawMaskedImage(GfxState* state, Object*, Stream* str, int width, int height,
                                     GfxImageColorMap* colorMap, bool, Stream* maskStr, int maskWidth, int maskHeight,
                                     bool maskInvert, bool) {
    guardedDrawing("masked image", [&] {
        // Image and mask are one object: a mask beyond the limits leaves the image out too
        // rather than showing what it should hide.
        if (!acceptImageSize("masked image", width, height) ||
            !acceptImageSize("masked image's mask", maskWidth, maskHeight))
            return;
        drawImageWithMask(state, str, width, height, colorMap, nullptr, false, maskStr, maskWidth, maskHeight,
                          maskInvert);
    });
}

void ImageOutputDev::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                         GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                         int maskHeight, GfxImageColorMap* maskColorMap, bool) {
    guardedDrawing("soft-masked image", [&] {
        if (!acceptImageSize("soft-masked image", width, height) ||
            !acceptImageSize("soft-masked image's mask", maskWidth, maskHeight)) {
            extras_.clipPaths.clear();  // as when the image gives no picture
            return;
        }
        // Two consecutive records, image then mask, both flagged, both with the same clip paths;
        // the clip paths are cleared by the second. mergeSoftMaskPairs joins them after the page.
        const size_t before = records_.size();
        maskPairFlag_ = 1;
        keepClipPaths_ = true;
        drawImage(state, ref, str, width, height, colorMap, interpolate, nullptr, false);
        keepClipPaths_ = false;
        const bool imageRecorded = records_.size() > before;
        if (imageRecorded) {
            drawImage(state, ref, maskStr, maskWidth, maskHeight, maskColorMap, false, nullptr, false);
            // Without its mask the image is shown as an ordinary opaque picture.
            if (records_.size() == before + 1) records_.back()->maskPairFlag = 0;
        } else {
            extras_.clipPaths.clear();
        }
    });
    maskPairFlag_ = 0;
    keepClipPaths_ = false;
}

}  // namespace tessaly
