#pragma once
// Reads the link annotations of a page: web and mail links, and links to pages of the document.
// Links that would run a program or a script, open another file, or use an address a viewer
// should not open are left out, each with the reason for the trace.

#include <string>
#include <vector>

#include "records/PageLink.h"

class LinkAction;
class PDFDoc;

namespace tessaly {

struct PageLinks {
    std::vector<PageLink> links;
    std::vector<std::string> leftOut;  // one reason per link left out
};

// Links of more than this many on one page are left out: no page needs them, and each costs a
// relationship in the package.
inline constexpr std::size_t kMaxLinksPerPage = 2000;

// The links of page `pageNumber` (1-based). Hold the PDF core's lock (PdfCoreLock.h) while calling.
PageLinks readPageLinks(PDFDoc& document, int pageNumber);

// The page a go-to action opens, named destinations resolved; 0 for any other action or a
// destination outside the document.
int pageOfGoTo(PDFDoc& document, const LinkAction* action);

// Whether an address uses a scheme a viewer may open: http, https, mailto or ftp.
bool isOpenableAddress(const std::string& uri);

}  // namespace tessaly
