// Scanned pages: which pages the detector picks, and how fast their text is recognised.
//
//   bench_ocr detect FILE.pdf...          prints, for every page, its extracted characters, the
//                                         fraction its pictures cover and whether it is taken for a
//                                         scan; the last line counts the scanned pages
//   bench_ocr recognise [--lang L] [--words] FILE.pdf...
//                                         renders and reads every scanned page as a conversion does
//                                         and prints the words kept, their mean confidence and the
//                                         time per page, then pages per second; --words also prints
//                                         each kept word with its box (pixels at 300 dpi)

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Error.h"
#include "GlobalParams.h"
#include "PDFDoc.h"
#include "extract/ImageOutputDev.h"
#include "extract/ScannedPage.h"
#include "extract/TextCollector.h"
#include "goo/GooString.h"
#include "ocr/OcrEngine.h"
#include "ocr/OcrRecords.h"
#include "ocr/PageRaster.h"
#include "ocr/PageRecognition.h"
#include "ocr/PaperFill.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/ImageFiles.h"

using namespace tessaly;

namespace {

// Both collectors must be fed at the same resolution, because checkScannedPage() judges their
// records together.
constexpr double kCollectorDpi = 72;  // the collectors' device space: one unit a point
using Clock = std::chrono::steady_clock;

// A steady clock is needed here because page times are summed over a long run, in which the system
// time may be adjusted.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Installed in main() before a document is opened, so messages about damaged files do not mix with
// the tab-separated result lines.
void quietErrors(ErrorCategory, Goffset, const char*) {}

// The page's records through both collectors, as a conversion makes them, and the detector's view.
ScanCheck checkPage(PDFDoc& document, int page, const std::string& work) {
    // Both collectors are new for each call, so the verdict rests on this page's records alone and
    // nothing has to be cleared between pages.
    TextCollector text;
    ImageOutputDev images("Image");
    images.setImagesFolder(work);
    platform::ImageEncoderId png;
    ImageOutputDev::findImageEncoder("PNG", png);
    images.setPngEncoder(png);
    images.setPageNumber(page);
    // The page is displayed twice, once into each collector. This is the cost of detection, and
    // recognise() leaves it out of its page times.
    document.displayPage(&text, page, kCollectorDpi, kCollectorDpi, 0, false, true, false);
    document.displayPage(&images, page, kCollectorDpi, kCollectorDpi, 0, false, true, false);
    return checkScannedPage(text.records(), images.records());
}

// Runs checkPage() on each page and prints one tab-separated line for it, so the output can be
// filtered or sorted by column. A file that cannot be opened gets a line of its own but adds
// nothing to the two counts at the end.
int detect(int argc, char** argv) {
    const std::string work = platform::makePrivateTempFolder("tessaly-bench-ocr-");
    int scanned = 0, pages = 0;
    for (int i = 0; i < argc; ++i) {
        PDFDoc document(std::make_unique<GooString>(argv[i]));
        if (!document.isOk()) {
            std::printf("%s: cannot open\n", argv[i]);
            continue;
        }
        for (int page = 1; page <= document.getNumPages(); ++page) {
            const ScanCheck check = checkPage(document, page, work);
            std::printf("%s\tpage %d\tcharacters %d\tpicture coverage %.2f\t%s\n", argv[i], page, check.textCharacters,
                        check.pictureCoverage, check.scanned ? "SCANNED" : "-");
            ++pages;
            if (check.scanned) ++scanned;
        }
    }
    std::printf("%d of %d pages taken for scans\n", scanned, pages);
    platform::removeFolderRecursive(work);
    return 0;
}

// The engine is started once and serves all files, with its start time printed separately. Each
// page goes through detection, rendering, recognition, word filtering and ink sampling, and only
// the steps after detection are timed.
int recognise(int argc, char** argv) {
    std::string languages = ocr::kDefaultLanguages;
    bool words = false;
    int first = 0;
    // Options end at the first argument without a leading dash, and the rest are files. For
    // "--lang deu --words a.pdf", first moves over "deu" inside the loop, then over "--words", and
    // stops at 3, the index of a.pdf.
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--words") == 0)
            words = true;
        else if (std::strcmp(argv[first], "--lang") == 0 && first + 1 < argc)
            languages = argv[++first];
    }
    const std::string work = platform::makePrivateTempFolder("tessaly-bench-ocr-");
    ocr::OcrEngine engine(languages);
    const auto started = Clock::now();
    if (!engine.start()) {
        std::fprintf(stderr, "cannot start recognition: %s\n", engine.failure().c_str());
        return 1;
    }
    std::printf("engine started in %.2f s\n", secondsSince(started));
    int pages = 0;
    double seconds = 0;
    for (int i = first; i < argc; ++i) {
        PDFDoc document(std::make_unique<GooString>(argv[i]));
        if (!document.isOk()) continue;
        for (int page = 1; page <= document.getNumPages(); ++page) {
            // Pages not taken for scans are passed over before the timer starts, so neither their
            // detection nor their number affects the pages per second.
            if (!checkPage(document, page, work).scanned) continue;
            const auto pageStart = Clock::now();
            // The resolution used for rendering must also be the one given to the engine in the
            // next call, since the word boxes are in pixels of this raster.
            platform::ImageSurface raster = ocr::renderPage(document, page, ocr::kRecognitionDpi);
            auto lines = engine.recognise(raster, ocr::kRecognitionDpi);
            // A page whose recognition gives no result is dropped whole: its time is not added to
            // seconds and it is not counted in pages, so the rate describes completed pages.
            if (!lines) continue;
            // Filtering comes before ink sampling, so the colours are taken for the lines as the
            // filter leaves them, and the summary printed below describes those same lines.
            const ocr::RecognitionSummary summary = ocr::keepConfidentWords(*lines);
            // This has to follow recognition, because painting the text out changes the raster the
            // engine reads. It also fills in the ink colours printed with --words.
            ocr::sampleInkAndPaintOut(raster, *lines);
            // The time is taken before printing, so --words does not make a page look slower.
            const double pageSeconds = secondsSince(pageStart);
            seconds += pageSeconds;
            ++pages;
            std::printf("%s\tpage %d\twords %d\tmean confidence %.1f\t%.2f s\n", argv[i], page, summary.words,
                        summary.meanConfidence, pageSeconds);
            if (!words) continue;
            for (const ocr::RecognizedLine& line : *lines) {
                std::printf("  line block %d box %d,%d-%d,%d baseline %.1f ascender %.1f descender %.1f\n", line.block,
                            line.box.left, line.box.top, line.box.right, line.box.bottom, line.baseline,
                            line.ascenderHeight, line.descenderDepth);
                for (const ocr::RecognizedWord& word : line.words)
                    std::printf("    %s\t%d,%d-%d,%d\tconf %.0f ink %d,%d,%d%s%s\n", word.text.c_str(), word.box.left,
                                word.box.top, word.box.right, word.box.bottom, word.confidence, word.inkRed,
                                word.inkGreen, word.inkBlue, word.serif ? " serif" : "", word.monospace ? " mono" : "");
            }
        }
    }
    // Without a completed page there is no rate to print, and the test also avoids dividing zero
    // by zero. Six pages in 12 seconds print 0.500 pages/s.
    if (pages > 0)
        std::printf("%d scanned pages in %.1f s: %.3f pages/s (render, recognise, colours and paint-out)\n", pages,
                    seconds, pages / seconds);
    platform::removeFolderRecursive(work);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Poppler reads its settings through this global object, so it has to exist before the first
    // PDFDoc is made in either mode.
    globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(quietErrors);
    // Both modes need at least one argument after the mode word; with less, the usage line is
    // printed and the exit code is 2.
    if (argc >= 3 && std::strcmp(argv[1], "detect") == 0) return detect(argc - 2, argv + 2);
    if (argc >= 3 && std::strcmp(argv[1], "recognise") == 0) return recognise(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: bench_ocr detect FILE.pdf... | recognise [--lang L] [--words] FILE.pdf...\n");
    return 2;
}
