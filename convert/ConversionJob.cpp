#include "convert/ConversionJob.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "GlobalParams.h"
#include "PDFDoc.h"
#include "convert/CoreData.h"
#include "convert/DocumentProbe.h"
#include "convert/PdfCoreLock.h"
#include "convert/SlideSections.h"
#include "extract/DocumentInfo.h"
#include "extract/DocumentOutline.h"
#include "extract/ImageOutputDev.h"
#include "extract/PageWorkBudget.h"
#include "extract/PictureFiles.h"
#include "extract/PicturePlacement.h"
#include "extract/ScannedPage.h"
#include "extract/TextCollector.h"
#include "extract/TextLayout.h"
#include "extract/TableDetection.h"
#include "extract/TurnedText.h"
#include "foundation/KSGarbager.h"
#include "foundation/KSTrace.h"
#include "goo/GooString.h"
#include "ocr/OcrEngine.h"
#include "ocr/PageRecognition.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "pptx/KSPPTXGroup.h"
#include "pptx/PackageParts.h"
#include "pptx/SlideWriter.h"
#include "pptx/ZipFolder.h"

namespace tessaly {

namespace {

constexpr double kRenderDpi = 72;  // one device unit is one point
constexpr int kNoExtraRotation = 0;
constexpr bool kUseMediaBox = false;  // the crop box is what a viewer shows
constexpr bool kClipToCropBox = true;
constexpr bool kPrinting = false;
constexpr const char* kImageFileRoot = "Image";

void countShapes(const std::vector<std::unique_ptr<pptx::KSPPTXShape>>& shapes, SlideContent& content) {
    for (const auto& shape : shapes) {
        switch (shape->shapeKind()) {
            case pptx::KSPPTXShape::kTextBox: ++content.textBoxes; break;
            case pptx::KSPPTXShape::kPicture: ++content.pictures; break;
            case pptx::KSPPTXShape::kFreeform: ++content.freeforms; break;
            case pptx::KSPPTXShape::kTable: ++content.tables; break;
            case pptx::KSPPTXGroup::kGroup:
                countShapes(static_cast<const pptx::KSPPTXGroup&>(*shape).children, content);
                break;
            default: break;
        }
    }
}

// Page sides are tracked up to this many points: far beyond the largest slide (56 inches, 4032
// points), and within an int whatever size a damaged page declares.
constexpr double kLargestTrackedSide = 1e6;

void growFrom(int& largestWidth, int& largestHeight, const PageSize& size) {
    // A side that is not a number never compares greater, so it changes nothing.
    if (size.width > largestWidth) largestWidth = static_cast<int>(std::min(size.width, kLargestTrackedSide));
    if (size.height > largestHeight) largestHeight = static_cast<int>(std::min(size.height, kLargestTrackedSide));
}

}  // namespace

void growSlideSize(int& largestWidth, int& largestHeight, const std::optional<PageSize>& firstTextRecord,
                   const std::optional<PageSize>& firstImageRecord) {
    if (firstTextRecord) growFrom(largestWidth, largestHeight, *firstTextRecord);
    if (largestWidth == 0 && largestHeight == 0 && firstImageRecord)
        growFrom(largestWidth, largestHeight, *firstImageRecord);
}

ConversionJob::ConversionJob() = default;

ConversionJob::~ConversionJob() {
    const PdfCoreLock lock;
    document_.reset();
    globalParams.reset();
    imageCollector_.reset();
    textCollector_.reset();
    ocrEngine_.reset();
    KSGarbager::ShareGarbager()->clean();
}

int ConversionJob::open(const KSString& sourcePath, int pagesToConvert, const KSString& configFile,
                        const KSString& outputRoot, const KSString& password) {
    opened_ = false;
    openFailure_ = JobOpenFailure::None;
    linkedFolder_.clear();
    openProblem_.clear();
    sourcePath_ = sourcePath;
    {
        const PdfCoreLock lock;
        setUpCoreData(configFile.c_str());
        // The core opens the document by its path and would wait forever on a pipe (or read a
        // device without end): only a plain file is handed to it.
        if (!platform::isPlainFile(sourcePath.c_str())) return failOpen(JobOpenFailure::NotPlainFile);
        document_ =
            openDocument(sourcePath.c_str(), std::string(password.c_str(), static_cast<size_t>(password.length())));
        if (!document_->isOk()) return failOpen(JobOpenFailure::Document);
        presentation_.properties = readDocumentProperties(*document_);
        outline_ = readTopLevelOutline(*document_);
    }

    // The workspace may wait for another conversion of the same document folder: not under the
    // core lock, which probes of the window take and may wait for only a page.
    folders_ = computeJobFolders(sourcePath.c_str(), outputRoot.c_str());
    const JobFolders& folders = folders_;
    documentName_ = folders.name.c_str();
    basePath_ = folders.basePath.c_str();
    if (const JobNameProblem problem = checkJobFolders(folders); problem != JobNameProblem::None) {
        openProblem_ = describeJobNameProblem(problem, folders, sourcePath.c_str());
        return failOpen(JobOpenFailure::BadName);
    }
    if (!workspace_.open(folders)) {
        if (workspace_.failure() == WorkspaceFailure::LinkedFolder) {
            linkedFolder_ = workspace_.failedPath();
            return failOpen(JobOpenFailure::LinkedFolder);
        }
        openProblem_ = "cannot use the folder " + workspace_.failedPath() + ": " + std::strerror(workspace_.errorNumber());
        return failOpen(JobOpenFailure::Folder);
    }
    packageFolder_ = workspace_.packageFolder().c_str();
    imageFolder_ = workspace_.imageFolder().c_str();

    const PdfCoreLock lock;
    imageCollector_ = std::make_unique<ImageOutputDev>(kImageFileRoot);
    imageCollector_->setImagesFolder(workspace_.imageFolder());
    platform::ImageEncoderId pngEncoder;
    if (!ImageOutputDev::findImageEncoder("PNG", pngEncoder)) return failOpen(JobOpenFailure::Collector);
    imageCollector_->setPngEncoder(pngEncoder);
    imageCollector_->setDocument(document_.get());
    if (!imageCollector_->isOk()) return failOpen(JobOpenFailure::Collector);

    textCollector_ = std::make_unique<TextCollector>();
    if (!textCollector_->isOk()) return failOpen(JobOpenFailure::Collector);
    textCollector_->setDocument(document_.get());

    mergedPictures_ = MergedPictureCache();  // merged files of an earlier document are not ours
    leftOut_.clear();
    writeFailure_.clear();
    opened_ = true;
    return pagesToConvert;
}

int ConversionJob::failOpen(JobOpenFailure failure) {
    openFailure_ = failure;
    workspace_.abandon();
    return -1;
}

void ConversionJob::noteWriteFailure(const std::string& failure) {
    if (failure.empty() || !writeFailure_.empty()) return;
    writeFailure_ = failure;
    KSTraceFormat("[Tessaly] ConversionJob: cannot write %s\n", failure.c_str());
}

bool ConversionJob::renderPage() {
    if (!opened_) return false;
    const PdfCoreLock lock;
    if (pageNumber_ < 1 || pageNumber_ > document_->getNumPages()) return false;
    imageCollector_->setPageNumber(pageNumber_);
    std::vector<std::string> reasons;
    displayInto(textCollector_.get(), textCollector_->workBudget(), "text", reasons);
    displayInto(imageCollector_.get(), imageCollector_->workBudget(), "graphics", reasons);
    const std::vector<std::string>& objects = imageCollector_->leftOutObjects();
    reasons.insert(reasons.begin(), objects.begin(), objects.end());
    const std::vector<std::string>& text = textCollector_->leftOutObjects();
    reasons.insert(reasons.begin(), text.begin(), text.end());
    noteLeftOut(std::move(reasons));
    PageLinks links = readPageLinks(*document_, pageNumber_);
    for (const std::string& reason : links.leftOut)
        KSTraceFormat("[Tessaly] ConversionJob page %d: %s is not written\n", pageNumber_, reason.c_str());
    pageLinks_ = std::move(links.links);
    pageOcrConfidence_.reset();
    pageOcrWords_ = 0;
    if (ocr_.enabled) recogniseIfScanned();
    return true;
}

void ConversionJob::recogniseIfScanned() {
    const ScanCheck check = checkScannedPage(textCollector_->records(), imageCollector_->records());
    if (!check.scanned) return;
    if (!ocrEngine_ || ocrEngine_->languages() != ocr_.languages)
        ocrEngine_ = std::make_unique<ocr::OcrEngine>(ocr_.languages);
    const std::string picturePath =
        pictureFolder(imageFolder_.c_str(), pageNumber_) + "page" + std::to_string(pageNumber_) + "-recognised.jpg";
    ocr::PageRecognition recognition;
    try {
        recognition = ocr::recognisePage(*document_, pageNumber_, check.pageWidth, check.pageHeight, *ocrEngine_,
                                         picturePath, textCollector_->records());
    } catch (const std::exception& e) {
        recognition.failure = e.what();
    } catch (...) {
        recognition.failure = "unknown error";
    }
    if (!recognition.recognised) {
        KSTraceFormat("[Tessaly] ConversionJob page %d: scanned page kept as it is, not recognised: %s\n", pageNumber_,
                      recognition.failure.c_str());
        return;
    }
    // The background shows the whole page, pictures and drawings alike: it replaces them.
    imageCollector_->clearRecords();
    imageCollector_->appendRecord(recognition.background);
    pageOcrConfidence_ = recognition.meanConfidence;
    pageOcrWords_ = recognition.words;
    KSTraceFormat("[Tessaly] ConversionJob page %d: scanned page recognised (%s): %d words, mean confidence %.1f\n",
                  pageNumber_, ocr_.languages.c_str(), recognition.words, recognition.meanConfidence);
}

void ConversionJob::displayInto(OutputDev* device, PageWorkBudget& budget, const char* pass,
                                std::vector<std::string>& reasons) {
    // The collectors catch what their own callbacks throw; this catches what the core throws
    // itself (memory exhausted inside it), so that the next page and the package still come.
    // The budget stops the core past the work limits of a page; the collector says what it left out.
    const char* why = nullptr;
    try {
        document_->displayPage(device, pageNumber_, kRenderDpi, kRenderDpi, kNoExtraRotation, kUseMediaBox,
                               kClipToCropBox, kPrinting, PageWorkBudget::abortCheck, &budget,
                               PageWorkBudget::annotationCheck, &budget);
        return;
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unknown error";
    }
    reasons.push_back(std::string("the rest of the page's ") + pass + ": " + why);
}

void ConversionJob::noteLeftOut(std::vector<std::string> reasons) {
    if (reasons.empty()) return;
    for (const std::string& reason : reasons)
        KSTraceFormat("[Tessaly] ConversionJob page %d: left out %s\n", pageNumber_, reason.c_str());
    // Pages are rendered and processed in turn: a note from processPage joins renderPage's.
    if (!leftOut_.empty() && leftOut_.back().pageNumber == pageNumber_) {
        std::vector<std::string>& noted = leftOut_.back().reasons;
        noted.insert(noted.end(), reasons.begin(), reasons.end());
        return;
    }
    leftOut_.push_back(PageLeftOut{pageNumber_, std::move(reasons)});
}

int ConversionJob::objectsLeftOut() const {
    int count = 0;
    for (const PageLeftOut& page : leftOut_) count += static_cast<int>(page.reasons.size());
    return count;
}

void ConversionJob::setPageOrder(const std::vector<int>& pages) {
    slideOfPage_.clear();
    for (size_t k = 0; k < pages.size(); ++k) slideOfPage_.emplace(pages[k], static_cast<int>(k) + 1);
    plannedSlides_ = static_cast<int>(pages.size());
}

bool ConversionJob::processPage() {
    if (!opened_) return false;
    std::optional<PageSize> firstText;
    std::optional<PageSize> firstImage;
    PageSize size;
    if (textCollector_->firstRecordPageSize(size.width, size.height)) firstText = size;
    if (imageCollector_->firstRecordPageSize(size.width, size.height)) firstImage = size;
    growSlideSize(largestPageWidth_, largestPageHeight_, firstText, firstImage);
    presentation_.slideWidth = static_cast<float>(largestPageWidth_);
    presentation_.slideHeight = static_cast<float>(largestPageHeight_);

    SlideContent content;
    content.pageNumber = pageNumber_;
    content.slideNumber = slideNumber_;
    content.ocrConfidence = pageOcrConfidence_;
    content.ocrWords = pageOcrWords_;
    const char* why = nullptr;
    try {
        const std::vector<CKS_ImageInfo*>& records = imageCollector_->records();
        mergeSoftMaskPairs(records, &mergedPictures_, &imageCollector_->pictureWriteFailures());
        // A picture the page needs that could not be written fails the document like any part.
        noteWriteFailure(imageCollector_->writeFailure());

        // Tables first: their text leaves the page's text for their cells.
        TextRecordList& text = textCollector_->records();
        PageTables tables;
        if (tables_) tables = detectTables(text, records);
        // The pieces of split strings belong to the collector's list from here on, like every record.
        text.insert(text.end(), tables.madeRecords.begin(), tables.madeRecords.end());
        for (const std::string& note : tables.notes)
            KSTraceFormat("[Tessaly] ConversionJob page %d: %s\n", pageNumber_, note.c_str());
        // The text outside the tables (all of it on a page without tables) is laid out as text boxes;
        // the gap fillers the layout makes belong to the collector's list, like every record.
        TextRecordList rest = recordsOutsideTables(text, tables);
        const std::size_t outside = rest.size();
        PageTextLayout layout = layoutPage(rest);
        text.insert(text.end(), rest.begin() + static_cast<std::ptrdiff_t>(outside), rest.end());
        std::vector<TextLine*> lines;
        lines.reserve(layout.lines.size());
        for (const auto& line : layout.lines) lines.push_back(line.get());

        pptx::SlideWriter slide(pageNumber_, slideNumber_, packageFolder_.c_str());
        slide.setLinks(pageLinks_, slideOfPage_);
        const std::vector<TurnedTextBlock> turned = layoutTurnedText(textCollector_->records());
        slide.writeSlide(layout.sections, records, lines, turned, tables.tables);
        noteWriteFailure(slide.writeFailure());
        countShapes(slide.shapes(), content);
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unknown error";
    }
    if (why) {
        // The empty slide below holds none.
        content.textBoxes = content.pictures = content.freeforms = content.tables = 0;
        noteLeftOut({std::string("the page's content: ") + why});
        // The slide part may be half written: an empty slide replaces it.
        try {
            pptx::SlideWriter empty(pageNumber_, slideNumber_, packageFolder_.c_str());
            empty.writeSlide({}, {}, {});
            noteWriteFailure(empty.writeFailure());
        } catch (...) {
            // Not even an empty slide: the package will lack this slide's part.
        }
    }
    ++slidesWritten_;
    if (!leftOut_.empty() && leftOut_.back().pageNumber == pageNumber_) content.leftOut = leftOut_.back().reasons;
    slideContents_.push_back(std::move(content));
    return true;
}

void ConversionJob::clearPage() {
    if (!opened_) return;
    textCollector_->Clear();
    imageCollector_->clearRecords();
}

KSString ConversionJob::finish() {
    if (!opened_) return KSString();
    presentation_.slideCount = slidesWritten_;
    std::vector<int> slidePages;
    for (const SlideContent& content : slideContents_) slidePages.push_back(content.pageNumber);
    const std::string& title = presentation_.properties.title;
    presentation_.sections = sectionsOfOutline(outline_, slidePages, title.empty() ? documentName_.c_str() : title);
    std::string failure;
    // Stopped before the last page: links to the slides not made stay on their own slide.
    if (slidesWritten_ < plannedSlides_)
        for (int slide = 1; slide <= slidesWritten_ && writeFailure_.empty(); ++slide)
            if (!pptx::keepSlideJumpsWithin(packageFolder_.c_str(), slide, slidesWritten_, failure))
                noteWriteFailure(failure);
    if (writeFailure_.empty() && !pptx::writePackageParts(packageFolder_, presentation_, failure))
        noteWriteFailure(failure);
    // The archive is flushed to the disk by zipFolder before it gets its final name.
    const std::string archive = workspace_.archivePath();
    if (writeFailure_.empty() && !pptx::zipFolder(KSString(archive.c_str()), packageFolder_, failure))
        noteWriteFailure(failure);
    if (!writeFailure_.empty()) {
        workspace_.abandon();
        return KSString();
    }
    const std::string delivered =
        workspace_.deliver(documentName_.c_str(), platform::formatLocalTime(kPackageTimeFormat, std::time(nullptr)), failure);
    if (delivered.empty()) {
        noteWriteFailure(failure);
        workspace_.abandon();
        return KSString();
    }
    // The working folders are in their place now, beside the package.
    packageFolder_ = folders_.packageFolder.c_str();
    imageFolder_ = folders_.imageFolder.c_str();
    return KSString(delivered.c_str());
}

}  // namespace tessaly
