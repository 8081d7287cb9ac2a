#pragma once
// Reads the top level of a PDF's outline (its bookmarks): each entry's title and the page it opens.

#include <string>
#include <vector>

class PDFDoc;

namespace tessaly {

struct OutlineEntry {
    std::string title;  // cleaned like a document property (DocumentInfo.h)
    int page = 0;       // 1-based; 0 when the entry opens no page of the document
};

// Outlines longer than this are read this far: a section list of that length helps no one.
inline constexpr std::size_t kMaxOutlineEntries = 1000;

// The top-level entries in their order. Hold the PDF core's lock (PdfCoreLock.h) while calling.
std::vector<OutlineEntry> readTopLevelOutline(PDFDoc& document);

}  // namespace tessaly
