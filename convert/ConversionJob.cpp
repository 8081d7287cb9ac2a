#include "convert/ConversionJob.h"

#include <optional>

#include "GlobalParams.h"
#include "PDFDoc.h"
#include "extract/ImageOutputDev.h"
#include "extract/TextCollector.h"
#include "foundation/KSGarbager.h"
#include "goo/GooString.h"
#include "platform/FileSystem.h"

namespace tessaly {

namespace {

constexpr double kRenderDpi = 72;  // one device unit is one point
constexpr int kNoExtraRotation = 0;
constexpr bool kUseMediaBox = false;  // the crop box is what a viewer shows
constexpr bool kClipToCropBox = true;
constexpr bool kPrinting = false;
constexpr const char* kImageFileRoot = "Image";

// Replaces the core's process-wide parameters. The configuration file's folder holds the CMap
// and Unicode resources when the program ships its own; otherwise the core's default data
// directory (poppler-data) is used.
void replaceGlobalParams(const std::string& configFile) {
    globalParams.reset();
    const std::string folder = platform::parentFolder(configFile);
    if (!folder.empty() && platform::isDirectory(folder)) {
        std::string dataDir = folder;
        if (dataDir.size() > 1) dataDir.pop_back();
        globalParams = std::make_unique<GlobalParams>(dataDir.c_str());
    } else {
        globalParams = std::make_unique<GlobalParams>();
    }
}

void growFrom(int& largestWidth, int& largestHeight, const PageSize& size) {
    if (size.width > largestWidth) largestWidth = static_cast<int>(size.width);
    if (size.height > largestHeight) largestHeight = static_cast<int>(size.height);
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
    document_.reset();
    globalParams.reset();
    imageCollector_.reset();
    textCollector_.reset();
    KSGarbager::ShareGarbager()->clean();
}

int ConversionJob::open(const KSString& sourcePath, int pagesToConvert, const KSString& configFile,
                        const KSString& outputRoot, const KSString& password) {
    opened_ = false;
    replaceGlobalParams(configFile.c_str());
    sourcePath_ = sourcePath;

    std::optional<GooString> secret;
    if (!password.isEmpty()) secret.emplace(password.c_str(), password.length());
    document_ = std::make_unique<PDFDoc>(std::make_unique<GooString>(sourcePath.c_str()), secret, secret);
    if (!document_->isOk()) return -1;

    const JobFolders folders = computeJobFolders(sourcePath.c_str(), outputRoot.c_str());
    documentName_ = folders.name.c_str();
    basePath_ = folders.basePath.c_str();
    packageFolder_ = folders.packageFolder.c_str();
    imageFolder_ = folders.imageFolder.c_str();
    createJobFolders(folders);

    imageCollector_ = std::make_unique<ImageOutputDev>(kImageFileRoot);
    imageCollector_->setImagesFolder(folders.imageFolder);
    if (!imageCollector_->isOk()) return -1;

    textCollector_ = std::make_unique<TextCollector>();
    if (!textCollector_->isOk()) return -1;

    opened_ = true;
    return pagesToConvert;
}

bool ConversionJob::renderPage() {
    if (!opened_) return false;
    if (pageNumber_ < 1 || pageNumber_ > document_->getNumPages()) return false;
    imageCollector_->setPageNumber(pageNumber_);
    document_->displayPage(textCollector_.get(), pageNumber_, kRenderDpi, kRenderDpi, kNoExtraRotation,
                           kUseMediaBox, kClipToCropBox, kPrinting);
    document_->displayPage(imageCollector_.get(), pageNumber_, kRenderDpi, kRenderDpi, kNoExtraRotation,
                           kUseMediaBox, kClipToCropBox, kPrinting);
    return true;
}

bool ConversionJob::processPage() {
    if (!opened_) return false;
    std::optional<PageSize> firstText;
    std::optional<PageSize> firstImage;
    PageSize size;
    if (textCollector_->firstRecordPageSize(size.width, size.height)) firstText = size;
    if (imageCollector_->firstRecordPageSize(size.width, size.height)) firstImage = size;
    growSlideSize(largestPageWidth_, largestPageHeight_, firstText, firstImage);
    ++slidesWritten_;
    return true;
}

}  // namespace tessaly
