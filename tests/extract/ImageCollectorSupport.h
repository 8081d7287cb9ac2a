#pragma once
// Shared set-up of the image collector suites: fixture PDFs displayed through the PDF core into an
// ImageOutputDev as the conversion job does (72 dpi, crop box, no extra rotation), messages of the
// core's error channel captured, and small helpers to make and inspect pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlobalParams.h"
#include "PDFDoc.h"
#include "Error.h"
#include "records/CKS_ImageInfo.h"
#include "extract/ImageOutputDev.h"
#include "foundation/KSTrace.h"
#include "goo/GooString.h"
#include "platform/ImageFiles.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::testing {

// The messages the core's error channel received since the last clear.
inline std::vector<std::string>& capturedErrors() {
    static std::vector<std::string> messages;
    return messages;
}

inline void captureError(ErrorCategory, Goffset, const char* message) { capturedErrors().emplace_back(message); }

inline bool anyErrorContains(const std::string& text) {
    for (const std::string& message : capturedErrors())
        if (message.find(text) != std::string::npos) return true;
    return false;
}

// A fixture with a temporary folder, a collector writing below it, and the core's parameters.
// Pages are displayed with the collector's work budget, as the conversion job displays them.
class ImageCollectorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    }
    void SetUp() override {
        KSSetTraceEnabled(false);
        capturedErrors().clear();
        setErrorCallback(captureError);
        collector.setImagesFolder(temp.file("PdfImages/"));
    }
    void TearDown() override {
        collector.clearRecords();
        setErrorCallback(nullptr);
        KSSetTraceEnabled(false);
    }

    // Writes the PDF and displays its page `pageNumber` (1-based) into the collector. Keeps the
    // document open until the next call, as the records may refer to nothing of it.
    void render(const PdfBuilder& pdf, int pageNumber = 1) {
        open(pdf);
        renderPage(pageNumber);
    }
    // Writes the PDF and opens it as the document that renderPage displays.
    void open(const PdfBuilder& pdf) {
        const std::string path = temp.file("fixture-" + std::to_string(++documents_) + ".pdf");
        ASSERT_TRUE(pdf.writeTo(path));
        document_ = std::make_unique<PDFDoc>(std::make_unique<GooString>(path.c_str()));
        ASSERT_TRUE(document_->isOk());
        collector.setDocument(document_.get());
    }
    void renderPage(int pageNumber) {
        collector.setPageNumber(pageNumber);
        document_->displayPage(&collector, pageNumber, 72, 72, 0, false, true, false, PageWorkBudget::abortCheck,
                               &collector.workBudget(), PageWorkBudget::annotationCheck, &collector.workBudget());
    }
    PDFDoc* document() { return document_.get(); }

    std::vector<CKS_ImageInfo*> recordsOfKind(int kind) const {
        std::vector<CKS_ImageInfo*> out;
        for (CKS_ImageInfo* record : collector.records())
            if (record->kind == kind) out.push_back(record);
        return out;
    }

    TempFolder temp;
    ImageOutputDev collector{"Image"};

private:
    std::unique_ptr<PDFDoc> document_;
    int documents_ = 0;
};

// Bytes of an 8-bit-per-component image, rows top to bottom, one function call per pixel.
template <typename PixelFn>
std::string imageBytes(int width, int height, int components, PixelFn pixel) {
    std::string data;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto value = pixel(x, y);
            for (int c = 0; c < components; ++c) data.push_back(static_cast<char>(value[static_cast<size_t>(c)]));
        }
    return data;
}

// Bytes of a one-bit image from a list of rows of '0' and '1' characters.
inline std::string bitRows(const std::vector<std::string>& rows) {
    std::string data;
    for (const std::string& row : rows) {
        unsigned char byte = 0;
        int bit = 0;
        for (char c : row) {
            byte = static_cast<unsigned char>(byte | ((c == '1' ? 1 : 0) << (7 - bit)));
            if (++bit == 8) {
                data.push_back(static_cast<char>(byte));
                byte = 0;
                bit = 0;
            }
        }
        if (bit != 0) data.push_back(static_cast<char>(byte));
    }
    return data;
}

inline std::string fileBytes(const std::string& path) {
    std::string out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    std::fclose(file);
    return out;
}

}  // namespace tessaly::testing
