#pragma once
// The image collector: the second device into which the conversion job displays each page. It
// turns the page's images, paths and axial shadings into graphic records.

#include <string>

#include "OutputDev.h"

namespace tessaly {

class ImageOutputDev : public OutputDev {
public:
    explicit ImageOutputDev(const char* fileRoot);
    ~ImageOutputDev() override;

    bool isOk() const { return ok_; }

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return true; }

    void setImagesFolder(const std::string& folder) { imagesFolder_ = folder; }
    const std::string& imagesFolder() const { return imagesFolder_; }
    void setPageNumber(int pageNumber) { pageNumber_ = pageNumber; }
    int pageNumber() const { return pageNumber_; }

    // Page size of the page's first graphic record, when the page has one.
    bool firstRecordPageSize(double& width, double& height) const;

    // Releases every record of the page and empties the list.
    void clearRecords();

private:
    std::string fileRoot_;
    std::string imagesFolder_;
    int pageNumber_ = 0;
    bool ok_ = true;
};

}  // namespace tessaly
