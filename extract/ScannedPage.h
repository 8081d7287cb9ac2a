#pragma once
// Recognising a scanned page from its records: a page whose text the PDF core extracts is (almost)
// nothing and whose pictures cover most of it is taken to be a picture of a page, whose text can
// only be read from its pixels. Pages with real text are never taken for scans.

#include <vector>

#include "records/CKS_ImageInfo.h"
#include "extract/TextLayout.h"

namespace tessaly {

// A scanned page has at most this many characters of extracted text (white space not counted):
// room for a stray page number or a scanner's stamp, not for a line of text.
constexpr int kMaxScannedPageCharacters = 4;
// ... and its pictures cover at least this fraction of its area: a scan fills the page (a
// scanner's margins aside), a photo on an otherwise empty slide usually does not.
constexpr double kMinScannedPageCoverage = 0.6;
// The coverage is counted on a grid of this many cells a side (a cell is covered when its centre
// lies in a picture): 1% of a side is finer than any margin that matters here.
constexpr int kCoverageGridCells = 100;

struct ScanCheck {
    int textCharacters = 0;      // characters of extracted text, white space not counted
    double pictureCoverage = 0;  // fraction of the page that pictures cover, 0 to 1 (0 when the text
                                 // already rules the page out)
    double pageWidth = 0;        // points, from the pictures' records (0 without pictures)
    double pageHeight = 0;
    bool scanned = false;
};

// Checks a page from its text records and graphic records (as the collectors made them).
ScanCheck checkScannedPage(const TextRecordList& text, const std::vector<CKS_ImageInfo*>& graphics);

}  // namespace tessaly
