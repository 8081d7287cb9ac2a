/*
 * Copies the top-level items of a PDF's outline, in order, into entries that hold a cleaned title
 * and a page number, without descending into child items.
 */
#include "extract/DocumentOutline.h"

#include <memory>

#include "Outline.h"
#include "PDFDoc.h"
#include "extract/DocumentInfo.h"
#include "extract/PageLinks.h"

namespace tessaly {

std::vector<OutlineEntry> readTopLevelOutline(PDFDoc& document) {
    std::vector<OutlineEntry> entries;
    Outline* outline = document.getOutline();
    const std::vector<OutlineItem*>* items = outline ? outline->getItems() : nullptr;
    if (!items) return entries;
    for (const OutlineItem* item : *items) {
        if (entries.size() == kMaxOutlineEntries) break;
        // A null item is skipped without using up a place, since the limit counts the entries
        // added and not the items read.
        if (!item) continue;
        OutlineEntry entry;
        if (item->getTitle() && item->getTitleLength() > 0)
            entry.title = cleanPropertyText(std::u32string(item->getTitle(), item->getTitle() + item->getTitleLength()));
        entry.page = pageOfGoTo(document, item->getAction());
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace tessaly
