#include "cli/FileConversion.h"

#include <chrono>

#include "convert/ConversionJob.h"
#include "foundation/KSString.h"
#include "foundation/KSTrace.h"
#include "platform/Folders.h"

namespace tessaly::cli {

namespace {
// The PDF core's resource configuration in the data folder, as the window program uses it.
constexpr const char* kCoreConfiguration = "CMAP/cmapfile";
}  // namespace

FileResult convertFile(const FileTask& task, const std::string& outputRoot, const PageDone& pageDone) {
    const auto started = std::chrono::steady_clock::now();
    FileResult result;
    result.input = task.path;
    ConversionJob job;
    const std::string configFile = platform::resourceFolder() + kCoreConfiguration;
    KSString password(task.password.c_str(), static_cast<int>(task.password.size()));
    password.markSecret();  // never shown by the trace
    if (job.open(KSString(task.path.c_str()), static_cast<int>(task.pages.size()), KSString(configFile.c_str()),
                 KSString(outputRoot.c_str()), password) < 0) {
        switch (job.openFailure()) {
            case JobOpenFailure::NotPlainFile: result.error = "cannot open " + task.path + ": not a regular file"; break;
            case JobOpenFailure::LinkedFolder:
                result.error = "cannot convert " + task.path + ": the working folder " + job.linkedFolder() +
                        " is a symbolic link";
                break;
            case JobOpenFailure::None:
            case JobOpenFailure::Document:
            case JobOpenFailure::Collector: result.error = "cannot open " + task.path + ": damaged PDF"; break;
        }
        return result;
    }
    job.setOcr(task.ocr);
    int slide = 0;
    for (int page : task.pages) {
        job.setPageNumber(page);
        job.setSlideNumber(++slide);
        job.renderPage();
        job.processPage();
        job.clearPage();  // the page's records are destroyed as soon as its slide is written
        if (pageDone) pageDone(slide);
    }
    result.objectsLeftOut = job.objectsLeftOut();
    result.pagesWithObjectsLeftOut = static_cast<int>(job.leftOut().size());
    if (result.objectsLeftOut > 0)
        KSTraceFormat("[Tessaly] tessaly-convert %s: %d object(s) left out on %d page(s)\n", task.path.c_str(),
                      result.objectsLeftOut, result.pagesWithObjectsLeftOut);
    const KSString path = job.finish();
    if (path.isEmpty()) {
        result.error = "cannot convert " + task.path + ": the package could not be written in " + job.basePath().c_str();
        return result;
    }
    result.ok = true;
    result.output = path.c_str();
    result.pages = slide;
    result.slides = job.slidesWritten();
    result.perPage = job.slideContents();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace tessaly::cli
