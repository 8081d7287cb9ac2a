#include "extract/DocumentOutline.h"

#include <memory>

#include "Link.h"
#include "Outline.h"
#include "PDFDoc.h"
#include "extract/DocumentInfo.h"

namespace tessaly {
namespace {

// The page a go-to action opens, named destinations resolved; 0 for any other action.
int pageOfAction(PDFDoc& document, const LinkAction* action) {
    if (!action || action->getKind() != actionGoTo) return 0;
    const auto* goTo = static_cast<const LinkGoTo*>(action);
    std::unique_ptr<LinkDest> named;
    const LinkDest* destination = goTo->getDest();
    if (!destination && goTo->getNamedDest()) {
        named = document.findDest(goTo->getNamedDest());
        destination = named.get();
    }
    if (!destination || !destination->isOk()) return 0;
    const int page = destination->isPageRef() ? document.findPage(destination->getPageRef()) : destination->getPageNum();
    return page >= 1 && page <= document.getNumPages() ? page : 0;
}

}  // namespace

std::vector<OutlineEntry> readTopLevelOutline(PDFDoc& document) {
    std::vector<OutlineEntry> entries;
    Outline* outline = document.getOutline();
    const std::vector<OutlineItem*>* items = outline ? outline->getItems() : nullptr;
    if (!items) return entries;
    for (const OutlineItem* item : *items) {
        if (entries.size() == kMaxOutlineEntries) break;
        if (!item) continue;
        OutlineEntry entry;
        if (item->getTitle() && item->getTitleLength() > 0)
            entry.title = cleanPropertyText(std::u32string(item->getTitle(), item->getTitle() + item->getTitleLength()));
        entry.page = pageOfAction(document, item->getAction());
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace tessaly
