#pragma once
// Converting one PDF into one package: open the document, walk the pages of the range (render,
// build the slide, destroy the page's records), then write and zip the package. The batch worker,
// the command-line converter and the benchmarks all convert through convertDocument.

#include <functional>
#include <string>
#include <vector>

#include "convert/ConversionJob.h"

namespace tessaly {

struct ConversionRequest {
    std::string sourcePath;
    std::vector<int> pages;  // 1-based, in the order of the slides
    std::string outputRoot;  // empty: beside the PDF
    std::string configFile;  // the PDF core's resource configuration (coreConfigurationFile())
    std::string password;    // empty: none. Handed to the job marked secret, never traced.
    bool everyPage = false;  // convert every page of the document instead of `pages`
    OcrSettings ocr;         // text recognition of scanned pages
    bool tables = true;      // false: tables stay text boxes and rules instead of PowerPoint tables
};

// What the loop does before a page.
enum class PageTurn {
    Convert,    // convert the page
    FinishNow,  // convert no more pages; the package holds the slides made so far
    Abandon,    // convert no more pages and write no package
};

struct ConversionHooks {
    // Before each page, with its page number and the slide it becomes. Unset: every page is converted.
    std::function<PageTurn(int page, int slide)> beforePage;
    // After a page is rendered into the collectors and before its slide is built: a benchmark
    // leaves content kinds out here.
    std::function<void(ConversionJob& job)> afterRender;
    // After each page's slide, with the number of pages done so far.
    std::function<void(int pagesDone)> pageDone;
};

enum class ConversionFailure {
    None,
    Open,     // the job did not open: openFailure and linkedFolder say why
    Package,  // the package could not be written in basePath
};

struct ConversionResult {
    ConversionFailure failure = ConversionFailure::None;
    JobOpenFailure openFailure = JobOpenFailure::None;
    std::string linkedFolder;           // after a LinkedFolder open failure
    std::string problem;                // after a BadName or Folder open failure, or why the package
                                        // could not be written ("PATH: reason")
    std::string basePath;               // the folder the package goes to
    std::string packagePath;            // the package written; empty when none was
    bool abandoned = false;             // a hook abandoned the conversion: no package
    bool finishedEarly = false;         // a hook finished the package before the last page
    int pages = 0;                      // pages converted
    int slides = 0;                     // slides in the package
    double seconds = 0;                 // wall-clock time from opening to the package
    std::vector<SlideContent> perPage;  // one entry per slide
};

ConversionResult convertDocument(const ConversionRequest& request, const ConversionHooks& hooks = {});

}  // namespace tessaly
