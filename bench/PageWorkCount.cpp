// The work each page of some PDF files causes, as the page work budget counts it, against the
// budget's limits: the largest count of every measure over all pages, with the page that has it.
// Every page is displayed into both collectors as a conversion does, with the budget's callbacks;
// the content operators are also counted exactly through the core's command profile (the budget
// counts ten for every call of the abort check).
//
//   bench_page_work FILE.pdf...

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "Error.h"
#include "GlobalParams.h"
#include "PDFDoc.h"
#include "convert/CoreData.h"
#include "extract/ImageOutputDev.h"
#include "extract/PageWorkBudget.h"
#include "extract/TextCollector.h"
#include "foundation/KSTrace.h"
#include "goo/GooString.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

using namespace tessaly;

namespace {

constexpr double kDpi = 72;

void quietErrors(ErrorCategory, Goffset, const char*) {}

// The largest value of one measure so far, and where it was met.
struct Largest {
    long long value = 0;
    std::string where;
    void offer(long long candidate, const std::string& place) {
        if (candidate <= value) return;
        value = candidate;
        where = place;
    }
};

// Displays the page into the device with its budget's callbacks; returns the operators the core
// ran (its command profile).
long long display(PDFDoc& document, OutputDev& device, PageWorkBudget& budget, int page) {
    device.startProfile();
    document.displayPage(&device, page, kDpi, kDpi, 0, false, true, false, PageWorkBudget::abortCheck, &budget,
                         PageWorkBudget::annotationCheck, &budget);
    long long operators = 0;
    if (const auto profile = device.endProfile())
        for (const auto& [name, data] : *profile) operators += data.getCount();
    return operators;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_page_work FILE.pdf...\n");
        return 2;
    }
    KSSetTraceEnabled(false);
    setUpCoreData("");
    setErrorCallback(quietErrors);
    globalParams->setProfileCommands(true);
    const std::string work = platform::makePrivateTempFolder("tessaly-page-work-");

    std::array<Largest, kPageWorkKinds> largest;
    Largest exactOperators;
    int pages = 0;
    int spentPages = 0;
    for (int i = 1; i < argc; ++i) {
        PDFDoc document(std::make_unique<GooString>(argv[i]));
        if (!document.isOk()) {
            std::printf("%s: cannot open (skipped)\n", argv[i]);
            continue;
        }
        TextCollector text;
        ImageOutputDev graphics("Image");
        graphics.setImagesFolder(work + "doc" + std::to_string(i) + "/");
        graphics.setDocument(&document);
        text.setDocument(&document);
        for (int page = 1; page <= document.getNumPages(); ++page) {
            const std::string place = std::string(argv[i]) + " page " + std::to_string(page);
            graphics.setPageNumber(page);
            const long long textOperators = display(document, text, text.workBudget(), page);
            const long long graphicsOperators = display(document, graphics, graphics.workBudget(), page);
            exactOperators.offer(std::max(textOperators, graphicsOperators), place);
            for (int kind = 0; kind < kPageWorkKinds; ++kind) {
                const auto work = static_cast<PageWork>(kind);
                largest[static_cast<size_t>(kind)].offer(
                    std::max(text.workBudget().count(work), graphics.workBudget().count(work)), place);
            }
            if (text.workBudget().spent() || graphics.workBudget().spent()) {
                ++spentPages;
                std::printf("%s: beyond the budget: %s\n", place.c_str(),
                            (text.workBudget().spent() ? text.workBudget() : graphics.workBudget()).reason().c_str());
            }
            text.Clear();
            graphics.clearRecords();
            ++pages;
        }
    }
    platform::removeFolderRecursive(work);

    std::printf("%d pages, %d beyond the budget\n", pages, spentPages);
    std::printf("%-28s %12s %12s  %s\n", "measure", "largest", "limit", "page");
    std::printf("%-28s %12lld %12lld  %s\n", "content operators (exact)", exactOperators.value,
                PageWorkBudget::limit(PageWork::ContentOperators), exactOperators.where.c_str());
    for (int kind = 0; kind < kPageWorkKinds; ++kind) {
        const auto work = static_cast<PageWork>(kind);
        const Largest& l = largest[static_cast<size_t>(kind)];
        std::printf("%-28s %12lld %12lld  %s\n", PageWorkBudget::nameOf(work), l.value, PageWorkBudget::limit(work),
                    l.where.c_str());
    }
    return 0;
}
