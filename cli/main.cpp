// tessaly-convert: converts PDF files from a terminal with the same conversion job as the window
// program.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Error.h"
#include "convert/ConversionJob.h"
#include "convert/DocumentProbe.h"
#include "convert/PageRange.h"
#include "foundation/KSGarbager.h"
#include "foundation/KSTrace.h"
#include "platform/Folders.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;

// The PDF core reports every syntax problem of a damaged file on its error channel; a terminal
// user gets one line per file instead, and the core's messages only with --trace.
void quietCoreErrors(ErrorCategory, Goffset, const char*) {}

void printUsage(FILE* out) {
    std::fprintf(out, "usage: tessaly-convert [-o DIR] [-p RANGE] [--trace] FILE.pdf...\n");
}

// Converts one file; returns false (after a one-line reason on stderr) when it cannot.
bool convertFile(const std::string& path, const std::string& outputRoot, const std::string& range) {
    const tessaly::ProbeResult probe = tessaly::probeDocument(path);
    if (!probe.opened) {
        std::fprintf(stderr, "cannot open %s: not a PDF file or damaged PDF\n", path.c_str());
        return false;
    }
    if (probe.encrypted && probe.pageCount == 0) {
        std::fprintf(stderr, "cannot open %s: wrong password\n", path.c_str());
        return false;
    }
    std::vector<int> pages;
    if (tessaly::parsePageRange(range, probe.pageCount, pages) != tessaly::kPageRangeAccepted) {
        std::fprintf(stderr, "%s: page range \"%s\" does not fit its %d pages\n", path.c_str(), range.c_str(),
                     probe.pageCount);
        return false;
    }
    tessaly::ConversionJob job;
    const std::string configFile = tessaly::platform::programFolder() + "CMAP/cmapfile";
    if (job.open(KSString(path.c_str()), static_cast<int>(pages.size()), KSString(configFile.c_str()),
                 KSString(outputRoot.c_str()), KSString()) < 0) {
        std::fprintf(stderr, "cannot open %s: damaged PDF\n", path.c_str());
        return false;
    }
    int slide = 1;
    for (int page : pages) {
        job.setPageNumber(page);
        job.setSlideNumber(slide++);
        job.renderPage();
        job.processPage();
    }
    std::printf("%s: %d pages\n  package folder: %s\n  picture folder: %s\n", path.c_str(), probe.pageCount,
                job.packageFolder().c_str(), job.imageFolder().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outputRoot;
    std::string range(tessaly::kAllPagesText);
    bool trace = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "-p") && i + 1 < argc) {
            (arg == "-o" ? outputRoot : range) = argv[++i];
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "-h" || arg == "--help") {
            printUsage(stdout);
            return kExitOk;
        } else if (!arg.empty() && arg[0] == '-') {
            printUsage(stderr);
            return kExitUsage;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        printUsage(stderr);
        return kExitUsage;
    }
    KSSetTraceEnabled(trace);
    if (!trace) setErrorCallback(quietCoreErrors);
    int status = kExitOk;
    for (const auto& file : files)
        if (!convertFile(file, outputRoot, range)) status = kExitFileFailed;
    KSGarbager::DestroySharedGarbager();
    return status;
}
