#include "ocr/PageRecognition.h"

#include "ocr/OcrRecords.h"
#include "ocr/PageRaster.h"
#include "ocr/PaperFill.h"
#include "ocr/SymbolShapes.h"
#include "platform/FileSystem.h"
#include "platform/ImageFiles.h"

namespace tessaly::ocr {

namespace {

// The picture record of the whole page's background.
CKS_ImageInfo* backgroundRecord(const platform::ImageSurface& page, int pageNumber, double pageWidth, double pageHeight,
                                const std::string& path) {
    auto* record = new CKS_ImageInfo();
    record->kind = CKS_ImageInfo::kPicture;
    record->pixelWidth = page.width();
    record->pixelHeight = page.height();
    record->bitsPerComponent = 8;
    record->filePath = path;
    record->pageNumber = pageNumber;
    record->pageWidth = pageWidth;
    record->pageHeight = pageHeight;
    // The unit square onto the page, upside down as images are drawn.
    record->ctm = {pageWidth, 0, 0, -pageHeight, 0, pageHeight};
    record->clipBox = {0, 0, pageWidth, pageHeight};
    record->placed = 1;
    record->x = 0;
    record->y = 0;
    record->width = pageWidth;
    record->height = pageHeight;
    return record;
}

}  // namespace

PageRecognition recognisePage(PDFDoc& document, int pageNumber, double pageWidth, double pageHeight, OcrEngine& engine,
                              const std::string& picturePath, TextRecordList& records) {
    PageRecognition result;
    if (!engine.start()) {
        result.failure = engine.failure();
        return result;
    }
    std::string renderFailure;
    platform::ImageSurface page = renderPage(document, pageNumber, kRecognitionDpi, &renderFailure);
    if (!page.valid()) {
        result.failure = "the page could not be rendered: " + renderFailure;
        return result;
    }
    std::optional<std::vector<RecognizedLine>> lines = engine.recognise(page, kRecognitionDpi);
    if (!lines) {
        result.failure = "recognition failed";
        return result;
    }
    readSymbolShapes(page, *lines);
    const RecognitionSummary summary = keepConfidentWords(*lines);
    sampleInkAndPaintOut(page, *lines);
    platform::makeDirectories(platform::parentFolder(picturePath));
    if (!platform::saveJpeg(page, picturePath, kBackgroundJpegQuality)) {
        result.failure = "the background picture could not be written";
        return result;
    }
    constexpr double kPointsPerInch = 72.0;
    const double pointsPerPixel = kPointsPerInch / kRecognitionDpi;
    appendWordRecords(*lines, pointsPerPixel, pageWidth, pageHeight, records);
    result.recognised = true;
    result.words = summary.words;
    result.meanConfidence = summary.meanConfidence;
    result.background = backgroundRecord(page, pageNumber, pageWidth, pageHeight, picturePath);
    return result;
}

}  // namespace tessaly::ocr
