#pragma once
// Hand-made page tables for the table-writing tests: text records owned like the text collector
// owns them, lines of one record each, and tables built cell by cell.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/KSTrace.h"
#include "platform/TextConvert.h"
#include "records/CKS_TextFontInfo.h"
#include "records/PageTable.h"

namespace tessaly::pptx::testing {

// A new upright record that starts a line, owned by the caller: `text` from `x`, `width` wide,
// its em top (and line top) at `top`, its baseline 0.8 em below, its line one em high, the line
// fields set as the page layout sets them on a line's first record.
inline CKS_TextFontInfo* lineRecord(std::u16string text, double x, double top, double width, std::u16string font,
                                    double size) {
    auto* record = new CKS_TextFontInfo();
    record->text = std::move(text);
    record->fontName = std::move(font);
    record->fontSize = size;
    record->x = x;
    record->width = record->lineWidth = width;
    record->top = record->lineTop = top;
    record->emTop = record->lineEmTop = top;
    record->bottom = record->lineBottom = top + size;
    record->emBottom = record->lineEmBottom = top + size;
    record->baseline = top + 0.8 * size;
    record->pageWidth = 612;
    record->pageHeight = 792;
    return record;
}

class TableRecords {
public:
    TableRecords() { KSSetTraceEnabled(false); }
    ~TableRecords() {
        for (CKS_TextFontInfo* record : records_) record->release();
        KSSetTraceEnabled(false);
    }
    TableRecords(const TableRecords&) = delete;
    TableRecords& operator=(const TableRecords&) = delete;

    // A line of one upright Arial record: `text` from `x`, `width` wide, its em top (and line top)
    // at `top`, its baseline 0.8 em below, its line one em high; the line fields set as the page
    // layout sets them on a line's first record.
    std::unique_ptr<TextLine> line(const std::string& text, double x, double top, double width, double size = 10) {
        records_.push_back(lineRecord(platform::utf8ToUtf16(text), x, top, width, u"Arial", size));
        return std::make_unique<TextLine>(TextLine{records_.back()});
    }

private:
    std::vector<CKS_TextFontInfo*> records_;
};

// A table with this grid and no cells yet.
inline PageTable tableWithGrid(std::vector<double> columnEdges, std::vector<double> rowEdges) {
    PageTable table;
    table.columnEdges = std::move(columnEdges);
    table.rowEdges = std::move(rowEdges);
    return table;
}

// Adds a cell at (row, column) with these spans and returns it.
inline TableCell& addCell(PageTable& table, int row, int column, int rowSpan = 1, int columnSpan = 1) {
    TableCell cell;
    cell.row = row;
    cell.column = column;
    cell.rowSpan = rowSpan;
    cell.columnSpan = columnSpan;
    table.cells.push_back(std::move(cell));
    return table.cells.back();
}

// A black rule of `width` points.
inline CellBorder rule(double width) { return CellBorder{width, {0, 0, 0}}; }

}  // namespace tessaly::pptx::testing
