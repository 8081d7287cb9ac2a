#pragma once
// Tables on a page: text set in rows and columns, with or without the rules of a grid, found in the
// page's text and graphic records so that the slide writer can make a table of them instead of text
// boxes and rules. Plain functions over the records; no PDF core involved.

#include <string>
#include <utility>
#include <vector>

#include "records/CKS_ImageInfo.h"
#include "records/PageTable.h"
#include "extract/TextLayout.h"

namespace tessaly {

struct PageTables {
    std::vector<PageTable> tables;  // top to bottom
    // One line for each table found and each candidate refused, with its place and the reason,
    // for the trace ("table at 72,140 (5 x 4, ruled grid)", "not a table at ...: a picture overlaps").
    std::vector<std::string> notes;
    // Every text record the tables hold: the cells' and the copies drawn for fake bold that the
    // cells leave out.
    std::vector<const CKS_TextFontInfo*> tableText;
    // Strings that run over several cells are split into pieces for the cells: new records, one
    // reference each, that the caller takes over (the text collector's list owns them like the
    // page's own records). The pieces that lie outside every table are laid out in place of their
    // string: recordsOutsideTables lists them where the string was. Each entry: string, piece.
    std::vector<CKS_TextFontInfo*> madeRecords;
    std::vector<std::pair<const CKS_TextFontInfo*, CKS_TextFontInfo*>> piecesOutside;
};

// Finds the tables of a page from its text records (the collector's, before the page layout) and
// its graphic records (in drawing order). The records of the tables' cells are sorted into the
// cells' lines and get the line fields there; the other records are left as they are. The caller
// takes over `madeRecords`.
PageTables detectTables(const TextRecordList& records, const std::vector<CKS_ImageInfo*>& graphics);

// The records of `records` that no cell of `tables` holds, in their order, with the pieces of a
// split string outside the tables where the string was: the text that the page layout still lays
// out as text boxes. `records` may hold the pieces already (the caller's list owns them).
TextRecordList recordsOutsideTables(const TextRecordList& records, const PageTables& tables);

}  // namespace tessaly
