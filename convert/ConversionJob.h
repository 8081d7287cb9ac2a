#pragma once
// One PDF file turned into one .pptx package, page by page. The batch worker (and the command-line
// converter) creates a job, opens it, sets the page and slide numbers and renders and processes
// each page, then finishes it. Only one job may exist at a time: the PDF core's parameter object
// is process-wide and each job replaces it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/JobFolders.h"
#include "convert/JobWorkspace.h"
#include "extract/DocumentOutline.h"
#include "extract/PageLinks.h"
#include "extract/PictureCaches.h"
#include "foundation/KSString.h"
#include "pptx/PresentationInfo.h"

class OutputDev;
class PDFDoc;

namespace tessaly {

namespace ocr {
class OcrEngine;
}

class TextCollector;
class ImageOutputDev;
class PageWorkBudget;

struct PageSize {
    double width = 0;
    double height = 0;
};

// The slide size rule: the largest width and the largest height (points, truncated) over the
// pages seen so far, taken from the page's first text record, or from its first graphic record
// when nothing has set either value yet. Pages without records change nothing.
void growSlideSize(int& largestWidth, int& largestHeight, const std::optional<PageSize>& firstTextRecord,
                   const std::optional<PageSize>& firstImageRecord);

// What the slide of one converted page holds, as the slide writer made it.
struct SlideContent {
    int pageNumber = 0;
    int slideNumber = 0;
    int textBoxes = 0;
    int pictures = 0;
    int freeforms = 0;
    int tables = 0;                    // PowerPoint tables (graphic frames holding a table)
    std::vector<std::string> leftOut;  // what the page was converted without, one reason each
    // For a scanned page whose text was recognised: the mean confidence of its words (0-100).
    std::optional<double> ocrConfidence;
    int ocrWords = 0;  // words recognised on it
};

// Text recognition of scanned pages: whether it runs, and in which languages (Tesseract's codes
// joined with '+', "eng", "deu+fra").
struct OcrSettings {
    bool enabled = true;
    std::string languages = "eng";
};

// Why ConversionJob::open failed.
enum class JobOpenFailure {
    None,
    NotPlainFile,  // the source is not a plain file (a folder, pipe, device or socket): never read
    Document,      // the PDF core cannot open the document, or the password does not open it
    LinkedFolder,  // a working folder is a symbolic link: it is left alone (linkedFolder() names it)
    Collector,     // a content collector could not be made
    BadName,       // the document's name gives no usable package folder or name (openProblem() says why)
    Folder,        // the document folder cannot be made, opened or locked (openProblem() says why)
};

// The objects one page was converted without, one reason each ("image mask: 100000 x 100000
// pixels is beyond the limits ...").
struct PageLeftOut {
    int pageNumber = 0;
    std::vector<std::string> reasons;
};

class ConversionJob {
public:
    ConversionJob();
    ~ConversionJob();
    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    // Opens the document and prepares the working folders and the two collectors. `configFile` is
    // the PDF core's resource configuration path; its folder, when it exists, becomes the core's
    // data directory. An empty password opens without one. The document folder is locked from here
    // until the job ends: a second job for the same folder, in this process or another, waits here.
    // The job works in a private folder inside it (see JobWorkspace); packageFolder() and
    // imageFolder() name the working folders there until finish() moves them into place.
    // Returns `pagesToConvert`, or -1 when the source is not a plain file, the document or a
    // collector cannot be opened, the name gives no usable package name, or the document folder
    // cannot be used (a symbolic link there or at a working folder is refused, never followed);
    // then nothing is left on disk and openFailure() says why.
    int open(const KSString& sourcePath, int pagesToConvert, const KSString& configFile, const KSString& outputRoot,
             const KSString& password);

    // True after a successful open. A job that is not open renders and processes nothing.
    bool isOpen() const { return opened_; }
    JobOpenFailure openFailure() const { return openFailure_; }
    // The working folder that is a symbolic link, after a LinkedFolder failure.
    const std::string& linkedFolder() const { return linkedFolder_; }
    // After a BadName or Folder failure: why, in words that follow "cannot convert FILE: ".
    const std::string& openProblem() const { return openProblem_; }
    // The first file of the package that could not be written ("PATH: reason"), or "" while every
    // write succeeded. Once set, the package is not delivered: finish() returns an empty string.
    const std::string& writeFailure() const { return writeFailure_; }

    // How scanned pages are treated from the next page on (by default their text is recognised in
    // English).
    void setOcr(const OcrSettings& settings) { ocr_ = settings; }
    const OcrSettings& ocr() const { return ocr_; }

    // Whether the tables found on a page become PowerPoint tables (the default); off, their text
    // stays in text boxes and their borders and fills stay rules and freeforms.
    void setTables(bool tables) { tables_ = tables; }
    bool tables() const { return tables_; }

    // The pages to be converted, in slide order: links to them jump to their slides.
    void setPageOrder(const std::vector<int>& pages);
    void setPageNumber(int pageNumber) { pageNumber_ = pageNumber; }
    void setSlideNumber(int slideNumber) { slideNumber_ = slideNumber; }
    int pageNumber() const { return pageNumber_; }
    int slideNumber() const { return slideNumber_; }

    // Displays the current page into both collectors at 72 dpi with its crop box. A scanned page
    // (checkScannedPage), when recognition is on, then has its text recognised: the words join the
    // text records and the page's graphics give way to one background picture of the page with the
    // words painted out; a page that cannot be recognised stays as it was.
    // False when the job is not open or the page number is outside the document.
    // No exception leaves a page: an object the collectors cannot convert (an image beyond the
    // bitmap limits, memory exhausted) is left out, and an exception that ends a collector's pass
    // early leaves out the rest of the page for that collector; either is noted in leftOut() and
    // written to the trace.
    bool renderPage();
    // Turns the current page's records into one slide. False when the job is not open. When the
    // slide cannot be built (memory exhausted) an empty slide takes its place, so the package
    // stays whole, and the page's content is noted in leftOut().
    bool processPage();
    // Destroys the current page's records in both collectors (after processPage).
    void clearPage();

    // Writes the package parts, zips the package folder into the private folder, flushes the archive
    // to the disk and moves it to its final name basePath/name_YYYYmmddHHMMSS.pptx (local time); the
    // working folders then replace those of an earlier run. An existing file of that name is never
    // replaced: a "-2", "-3", ... suffix is added before ".pptx" instead. Returns the path of the
    // .pptx, or an empty string when the package could not be written (writeFailure() says why);
    // then no package and no working folder of this job is left.
    KSString finish();

    int slidesWritten() const { return slidesWritten_; }
    // One entry per slide written by this job (slidesWritten() entries), in the order of the slides.
    const std::vector<SlideContent>& slideContents() const { return slideContents_; }
    // The pages converted so far that left objects out, in the order they were converted.
    const std::vector<PageLeftOut>& leftOut() const { return leftOut_; }
    // The number of objects left out over all pages.
    int objectsLeftOut() const;
    const pptx::PresentationInfo& presentation() const { return presentation_; }
    int largestPageWidth() const { return largestPageWidth_; }
    int largestPageHeight() const { return largestPageHeight_; }

    const KSString& basePath() const { return basePath_; }
    const KSString& sourcePath() const { return sourcePath_; }
    const KSString& imageFolder() const { return imageFolder_; }
    const KSString& packageFolder() const { return packageFolder_; }
    const KSString& documentName() const { return documentName_; }

    TextCollector* textCollector() { return textCollector_.get(); }
    ImageOutputDev* imageCollector() { return imageCollector_.get(); }
    PDFDoc* document() { return document_.get(); }

private:
    // Notes why open() failed and returns its failure value.
    int failOpen(JobOpenFailure failure);
    // Displays the current page into one collector, held to the collector's work budget; an
    // exception that leaves the pass is noted.
    void displayInto(OutputDev* device, PageWorkBudget& budget, const char* pass, std::vector<std::string>& reasons);
    // Recognises the current page's text when it is a scanned page (see renderPage).
    void recogniseIfScanned();
    // Keeps the first write failure (later ones follow from it).
    void noteWriteFailure(const std::string& failure);
    // Notes the current page's left-out objects (nothing when there are none) and traces them.
    void noteLeftOut(std::vector<std::string> reasons);

    KSString basePath_;
    std::unique_ptr<PDFDoc> document_;
    std::unique_ptr<ImageOutputDev> imageCollector_;
    std::unique_ptr<TextCollector> textCollector_;
    MergedPictureCache mergedPictures_;  // soft-masked pictures merged so far in this document
    KSString sourcePath_;
    KSString imageFolder_;
    KSString packageFolder_;
    int pageNumber_ = 1;
    int slideNumber_ = 0;
    pptx::PresentationInfo presentation_;
    int slidesWritten_ = 0;
    std::vector<SlideContent> slideContents_;
    std::vector<OutlineEntry> outline_;  // the document's top-level bookmarks
    std::map<int, int> slideOfPage_;     // the slide each converted page becomes
    int plannedSlides_ = 0;              // the slides links were written for
    std::vector<PageLink> pageLinks_;    // the current page's links
    int largestPageWidth_ = 0;
    int largestPageHeight_ = 0;
    KSString documentName_;
    std::vector<PageLeftOut> leftOut_;
    OcrSettings ocr_;
    bool tables_ = true;
    std::unique_ptr<ocr::OcrEngine> ocrEngine_;  // started at the first scanned page
    std::optional<double> pageOcrConfidence_;    // the current page's, when it was recognised
    int pageOcrWords_ = 0;
    bool opened_ = false;
    JobOpenFailure openFailure_ = JobOpenFailure::None;
    std::string linkedFolder_;
    std::string openProblem_;
    std::string writeFailure_;
    JobFolders folders_;  // where the package and the working folders go
    JobWorkspace workspace_;
};

}  // namespace tessaly
