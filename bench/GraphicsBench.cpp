// Benchmarks and measurement conversions for the image collector (pictures, freeforms, shade fills).
//
//   bench_graphics pages FILE.pdf...   displays every page into the image collector as a conversion
//                                      does (files, placement, mask merge) and prints pages per
//                                      second and the time spent writing PNG files
//   bench_graphics paths [COUNT]       one page with COUNT (5000) path operators: time to collect
//   bench_graphics convert [--no-text] [--no-images] [--no-vectors] -o DIR FILE.pdf
//                                      converts to .pptx with the chosen content, for comparing the
//                                      fidelity of conversions with and without graphics; prints
//                                      the package path

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Error.h"
#include "PDFDoc.h"
#include "convert/CoreData.h"
#include "convert/DocumentConversion.h"
#include "extract/ImageOutputDev.h"
#include "extract/PicturePlacement.h"
#include "extract/TextCollector.h"
#include "foundation/KSTrace.h"
#include "goo/GooString.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/ImageFiles.h"

using namespace tessaly;

namespace {

// At 72 dpi one device unit is one PDF point, so the 612 by 792 page built by pathPage() displays
// as 612 by 792 units.
constexpr double kDpi = 72;
constexpr int kDefaultPathOperators = 5000;

using Clock = std::chrono::steady_clock;

// Reads the monotonic clock, so a change of the system time during a run cannot distort or reverse
// a measurement.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Swallows the PDF library's messages, so that damaged input does not fill the terminal between
// the result lines or add printing time to them.
void quietErrors(ErrorCategory, Goffset, const char*) {}

// Each file is opened outside the timer and then displayed page by page inside it. The per-file
// seconds add up to the total, against which the PNG writing time is set at the end. A file that
// cannot be opened is reported and left out of the totals, and the exit code is still 0.
int benchPages(int argc, char** argv) {
    setUpCoreData("");
    setErrorCallback(quietErrors);
    const std::string work = platform::makePrivateTempFolder("tessaly-bench-");
    int totalPages = 0;
    double totalSeconds = 0;
    // The PNG counters are read once after the loop, so they must start from zero here to cover
    // the same pages as totalSeconds.
    platform::resetPngWriteStatistics();
    for (int i = 0; i < argc; ++i) {
        PDFDoc document(std::make_unique<GooString>(argv[i]));
        if (!document.isOk()) {
            std::fprintf(stderr, "%s: cannot open\n", argv[i]);
            continue;
        }
        ImageOutputDev collector("Image");
        // One subfolder for each argument position (doc0/, doc1/, ...) keeps apart the pictures of
        // documents that have the same page numbers.
        collector.setImagesFolder(work + "doc" + std::to_string(i) + "/");
        // Declared outside the page loop so that merges on later pages can use what earlier pages
        // put in; a cache per page would measure something a conversion does not do.
        MergedPictureCache mergedPictures;  // one per document, as a conversion keeps it
        int pictures = 0, freeforms = 0;
        const Clock::time_point start = Clock::now();
        for (int page = 1; page <= document.getNumPages(); ++page) {
            collector.setPageNumber(page);
            // The arguments after the two resolutions are rotation 0, no media box, cropping on
            // and not printing. benchPaths() passes the same ones, which keeps the two modes
            // comparable.
            document.displayPage(&collector, page, kDpi, kDpi, 0, false, true, false);
            // Merging comes before counting, so the figures printed are those of the records left
            // after the merge. Whatever is not a picture is counted as a freeform.
            mergeSoftMaskPairs(collector.records(), &mergedPictures);
            for (const CKS_ImageInfo* record : collector.records())
                (record->kind == CKS_ImageInfo::kPicture ? pictures : freeforms) += 1;
            // The collector is reused for the whole document. Without clearing, the next page
            // would merge and count this page's records again.
            collector.clearRecords();
        }
        const double seconds = secondsSince(start);
        totalPages += document.getNumPages();
        totalSeconds += seconds;
        std::printf("%-40s %4d pages %7.3f s %7.1f pages/s  %5d pictures %6d freeforms\n",
                    platform::fileNameOf(argv[i]).c_str(), document.getNumPages(), seconds,
                    document.getNumPages() / seconds, pictures, freeforms);
    }
    const platform::PngWriteStatistics png = platform::pngWriteStatistics();
    // The share is PNG seconds over display seconds: 0.5 s of writing in a 2 s run prints 25%. The
    // test for a positive total keeps the percentage from dividing by zero.
    std::printf("total: %d pages in %.3f s = %.1f pages/s; PNG writing %lld files, %.3f s (%.0f%% of the time)\n",
                totalPages, totalSeconds, totalPages / totalSeconds, png.files, png.seconds,
                totalSeconds > 0 ? 100 * png.seconds / totalSeconds : 0);
    platform::removeFolderRecursive(work);
    return 0;
}

// A one-page PDF whose content stream has `operators` path operators (m, l, c, re, S, f, ...).
std::string pathPage(int operators) {
    // The content is built first because the stream object has to state its length. The objects
    // are then appended in order while their byte offsets are noted for the cross-reference table.
    std::string content;
    int count = 0;
    // The loop ends on the operator count and not on i, and a round is never cut short, so the
    // page can hold up to six operators more than asked: 5000 takes 715 rounds and gives 5005.
    for (int i = 0; count < operators; ++i) {
        // The remainders keep x within 20 to 579 and y within 20 to 759. The largest extent of the
        // shapes, 12 units to the right and up, therefore ends at 591 and 771, inside the 612 by
        // 792 page.
        const int x = 20 + (i * 7) % 560;
        const int y = 20 + (i * 13) % 740;
        content += std::to_string(i % 3 * 0.3) + " 0.2 0.5 rg ";
        content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 10) + " " +
                   std::to_string(y) + " l " + std::to_string(x + 12) + " " + std::to_string(y + 8) + " " +
                   std::to_string(x + 4) + " " + std::to_string(y + 12) + " " + std::to_string(x) + " " +
                   std::to_string(y + 6) + " c h f ";
        content += std::to_string(x) + " " + std::to_string(y) + " 5 5 re S ";
        // Seven path operators a round: m, l, c, h and f for the filled shape, re and S for the
        // stroked square. The colour operator rg is not counted.
        count += 7;
    }
    const std::string pageObject = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>";
    // Position in this list fixes the object number (index + 1), and the references 2 0 R, 3 0 R
    // and 4 0 R in the texts rely on it. Reordering the list means changing them too.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", pageObject,
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    std::string pdf = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the table must point at the
        // first byte of "N 0 obj".
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The table has one entry more than there are objects, for the free entry 0 that the format
    // requires; four objects give "0 5".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // Entries must be exactly 20 bytes long, since readers find them by multiplication. Ten
        // digits, a space, five digits, a space, n, a space and the newline make 20.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Building, writing and opening the file stay outside the timer; only the display into the
// collector is measured. The result doubles as a pass or fail check: the exit code is 0 below one
// second and 1 otherwise.
int benchPaths(int operators) {
    setUpCoreData("");
    const std::string work = platform::makePrivateTempFolder("tessaly-bench-");
    const std::string path = work + "paths.pdf";
    platform::writeFile(path, pathPage(operators));
    PDFDoc document(std::make_unique<GooString>(path.c_str()));
    ImageOutputDev collector("Image");
    collector.setImagesFolder(work);
    const Clock::time_point start = Clock::now();
    collector.setPageNumber(1);
    document.displayPage(&collector, 1, kDpi, kDpi, 0, false, true, false);
    const double seconds = secondsSince(start);
    std::printf("%d path operators: %zu freeforms in %.3f s\n", operators, collector.records().size(), seconds);
    collector.clearRecords();
    platform::removeFolderRecursive(work);
    return seconds < 1.0 ? 0 : 1;
}

int convert(int argc, char** argv) {
    bool text = true, images = true, vectors = true;
    std::string outputRoot;
    std::string source;
    for (int i = 0; i < argc; ++i) {
        // Options may come in any order around the file name. An argument that matches none of
        // them is taken as the source, and a later one replaces an earlier one.
        if (!std::strcmp(argv[i], "--no-text"))
            text = false;
        else if (!std::strcmp(argv[i], "--no-images"))
            images = false;
        else if (!std::strcmp(argv[i], "--no-vectors"))
            vectors = false;
        else if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            outputRoot = argv[++i];
        else
            source = argv[i];
    }
    // Both the source and -o are required; without either the exit code is 2, the same as for a
    // wrong mode in main().
    if (source.empty() || outputRoot.empty()) return 2;
    setErrorCallback(quietErrors);
    // Leave the unwanted content out before the job writes the slide.
    ConversionHooks hooks;
    // The hook captures the three flags by reference, which holds because they outlive the
    // convertDocument() call below. Records are removed after collection, so a run without
    // pictures still spends the time of collecting them.
    hooks.afterRender = [&](ConversionJob& job) {
        if (!images) job.imageCollector()->removeRecordsOfKind(CKS_ImageInfo::kPicture);
        if (!vectors) job.imageCollector()->removeRecordsOfKind(CKS_ImageInfo::kFreeform);
        if (!text) job.textCollector()->Clear();
    };
    ConversionRequest request;
    request.sourcePath = source;
    request.everyPage = true;
    request.outputRoot = outputRoot;
    const ConversionResult result = convertDocument(request, hooks);
    if (result.failure != ConversionFailure::None) return 1;
    std::printf("%s\n", result.packagePath.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    KSSetTraceEnabled(false);
    // The mode's function gets the arguments after the mode word, so its argv[0] is the first
    // option or file and not the program name.
    if (argc >= 2 && !std::strcmp(argv[1], "pages")) return benchPages(argc - 2, argv + 2);
    if (argc >= 2 && !std::strcmp(argv[1], "paths"))
        return benchPaths(argc >= 3 ? std::atoi(argv[2]) : kDefaultPathOperators);
    if (argc >= 2 && !std::strcmp(argv[1], "convert")) return convert(argc - 2, argv + 2);
    std::fprintf(stderr,
                 "usage: bench_graphics pages FILE.pdf... | paths [COUNT] | convert [--no-text] [--no-images] "
                 "[--no-vectors] -o DIR FILE.pdf\n");
    return 2;
}
