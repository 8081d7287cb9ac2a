/*
 * Runs one conversion from start to finish on a single ConversionJob and reports the outcome in a
 * ConversionResult. The job must open first, because the page count for a whole-document run comes
 * from its document. Each page is then rendered, built into a slide and cleared before the next
 * one, with the hooks called in between. After the loop, finish() yields the package path, and an
 * empty path means failure.
 */
#include "convert/DocumentConversion.h"

#include <chrono>

#include "PDFDoc.h"
#include "foundation/KSString.h"
#include "foundation/KSTrace.h"

namespace tessaly {

namespace {

KSString ks(const std::string& text) { return KSString(text.c_str(), static_cast<int>(text.size())); }

std::vector<int> everyPage(int pageCount) {
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page) pages.push_back(page);
    return pages;
}

}  // namespace

ConversionResult convertDocument(const ConversionRequest& request, const ConversionHooks& hooks) {
    const auto started = std::chrono::steady_clock::now();
    ConversionResult result;
    KSString password = ks(request.password);
    password.markSecret();  // never shown by the trace

    ConversionJob job;
    if (job.open(ks(request.sourcePath), static_cast<int>(request.pages.size()), ks(request.configFile),
                 ks(request.outputRoot), password) < 0) {
        result.failure = ConversionFailure::Open;
        result.openFailure = job.openFailure();
        result.linkedFolder = job.linkedFolder();
        result.problem = job.openProblem();
        return result;
    }
    result.basePath = job.basePath().c_str();
    job.setOcr(request.ocr);
    job.setTables(request.tables);

    const std::vector<int> pages = request.everyPage ? everyPage(job.document()->getNumPages()) : request.pages;
    job.setPageOrder(pages);
    int slide = 0;
    for (const int page : pages) {
        // The hook sees the number the slide would get, while the counter itself moves only when
        // the page is converted. Stopping before the third page therefore reports 2 pages, not 3.
        const PageTurn turn = hooks.beforePage ? hooks.beforePage(page, slide + 1) : PageTurn::Convert;
        if (turn == PageTurn::Abandon) {
            // Returning here skips finish(), so packagePath stays empty while failure stays None;
            // callers have to look at abandoned as well.
            result.abandoned = true;
            result.pages = slide;
            return result;
        }
        if (turn == PageTurn::FinishNow) {
            result.finishedEarly = true;
            break;
        }
        job.setPageNumber(page);
        job.setSlideNumber(++slide);
        job.renderPage();
        if (hooks.afterRender) hooks.afterRender(job);
        job.processPage();
        job.clearPage();  // the page's records are destroyed as soon as its slide is written
        if (hooks.pageDone) hooks.pageDone(slide);
        // The page that hit the write failure is already counted and reported through pageDone by
        // now.
        if (!job.writeFailure().empty()) break;  // no package can come of it: stop converting
    }
    result.pages = slide;
    if (job.objectsLeftOut() > 0)
        KSTraceFormat("[Tessaly] %s: %d object(s) left out on %d page(s)\n", request.sourcePath.c_str(),
                      job.objectsLeftOut(), static_cast<int>(job.leftOut().size()));

    result.packagePath = job.finish().c_str();
    // On this path slides, perPage and seconds keep their defaults, though pages is already set.
    if (result.packagePath.empty()) {
        result.failure = ConversionFailure::Package;
        result.problem = job.writeFailure();
        return result;
    }
    result.slides = job.slidesWritten();
    result.perPage = job.slideContents();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace tessaly
