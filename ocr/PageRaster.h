#pragma once
// A page of the PDF core's document rendered into a bitmap, as a viewer shows it (crop box, the
// page's own rotation), on white paper. The caller holds the core's lock.

#include <string>

#include "platform/ImageSurface.h"

class PDFDoc;

namespace tessaly::ocr {

// The page `pageNumber` (1-based) rendered at `dpi` into an Rgb24 surface; an invalid surface when
// the page does not exist, its bitmap would be beyond the bitmap limits, or it is beyond the work
// limits of a page (PageWorkBudget: a rendering cut short is not a picture of the page). `failure`,
// when given, then says why.
platform::ImageSurface renderPage(PDFDoc& document, int pageNumber, double dpi, std::string* failure = nullptr);

}  // namespace tessaly::ocr
