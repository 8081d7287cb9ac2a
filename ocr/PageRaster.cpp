#include "ocr/PageRaster.h"

#include <cmath>
#include <cstdint>

#include "PDFDoc.h"
#include "extract/BoundedSplashDevice.h"
#include "extract/PageWorkBudget.h"
#include "splash/SplashBitmap.h"

namespace tessaly::ocr {

namespace {

constexpr int kRowPadding = 4;  // bytes; the bitmap's rows are read one by one anyway
constexpr bool kReverseVideo = false;
constexpr int kNoExtraRotation = 0;
constexpr bool kUseMediaBox = false;  // the crop box is what a viewer shows
constexpr bool kCrop = true;
constexpr bool kPrinting = false;
constexpr double kPointsPerInch = 72.0;

}  // namespace

platform::ImageSurface renderPage(PDFDoc& document, int pageNumber, double dpi, std::string* failure) {
    const auto fail = [failure](const std::string& why) {
        if (failure) *failure = why;
        return platform::ImageSurface();
    };
    if (pageNumber < 1 || pageNumber > document.getNumPages()) return fail("the page does not exist");
    // Refuse before rendering what the surface could not hold: the core would allocate it.
    const bool turned = document.getPageRotate(pageNumber) % 180 != 0;
    const double pageWidth = turned ? document.getPageCropHeight(pageNumber) : document.getPageCropWidth(pageNumber);
    const double pageHeight = turned ? document.getPageCropWidth(pageNumber) : document.getPageCropHeight(pageNumber);
    const double pixelWidth = std::ceil(pageWidth * dpi / kPointsPerInch);
    const double pixelHeight = std::ceil(pageHeight * dpi / kPointsPerInch);
    if (!(pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth <= platform::kMaxSurfaceSide &&
          pixelHeight <= platform::kMaxSurfaceSide) ||
        !platform::surfaceSizeAllowed(static_cast<std::int64_t>(pixelWidth), static_cast<std::int64_t>(pixelHeight)))
        return fail("its bitmap would be beyond the bitmap limits");

    SplashColor paper;
    paper[0] = paper[1] = paper[2] = 0xFF;
    PageWorkBudget budget;
    budget.startPage();
    BoundedSplashDevice device(budget, splashModeRGB8, kRowPadding, kReverseVideo, paper);
    device.startDoc(&document);
    document.displayPage(&device, pageNumber, dpi, dpi, kNoExtraRotation, kUseMediaBox, kCrop, kPrinting,
                         PageWorkBudget::abortCheck, &budget, PageWorkBudget::annotationCheck, &budget);
    if (budget.spent()) return fail("the page is beyond the work limits of a page: " + budget.reason());
    SplashBitmap* bitmap = device.getBitmap();
    if (!bitmap || bitmap->getWidth() < 1 || bitmap->getHeight() < 1) return fail("the page could not be rendered");

    platform::ImageSurface surface(platform::PixelFormat::Rgb24, bitmap->getWidth(), bitmap->getHeight());
    if (!surface.valid()) return fail("its bitmap could not be made");
    const SplashColorPtr data = bitmap->getDataPtr();
    const int rowSize = bitmap->getRowSize();
    for (int y = 0; y < surface.height(); ++y) {
        const unsigned char* in = data + static_cast<std::ptrdiff_t>(y) * rowSize;
        std::uint32_t* out = surface.row(y);
        for (int x = 0; x < surface.width(); ++x, in += 3)
            out[x] = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    }
    surface.markDirty();
    return surface;
}

}  // namespace tessaly::ocr
