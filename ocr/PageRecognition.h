#pragma once
// Recognition of one scanned page: the page is rendered, its words are read, they become text
// records, and the rendering, with the words painted out in the colour of the paper around them,
// becomes the page's background picture. The caller holds the PDF core's lock.

#include <string>

#include "records/CKS_ImageInfo.h"
#include "extract/TextLayout.h"
#include "ocr/OcrEngine.h"

class PDFDoc;

namespace tessaly::ocr {

// Resolution of the rendering that is read (dots per inch): what the recogniser is trained for;
// lower resolutions lose small print, higher ones only cost time.
inline constexpr int kRecognitionDpi = 300;
// JPEG quality of the background picture: a scan's paper and pictures, where PNG would make files
// ten times as large; at 90 the compression leaves no visible trace.
inline constexpr int kBackgroundJpegQuality = 90;

struct PageRecognition {
    bool recognised = false;    // the page was read (possibly finding no word)
    int words = 0;              // words kept
    double meanConfidence = 0;  // their mean confidence (0-100)
    std::string failure;        // why the page was not read, when it was not
    // The page's background picture, covering the page; owned by the caller (retain count 1).
    // Null when the page was not read.
    CKS_ImageInfo* background = nullptr;
};

// Reads page `pageNumber` of `document`, whose displayed size is pageWidth x pageHeight points.
// The words' records are appended to `records` (which owns them); the background picture is
// written to `picturePath` (JPEG). When the page cannot be read nothing is appended or written.
PageRecognition recognisePage(PDFDoc& document, int pageNumber, double pageWidth, double pageHeight, OcrEngine& engine,
                              const std::string& picturePath, TextRecordList& records);

}  // namespace tessaly::ocr
