#pragma once
// A table: a graphic frame holding a DrawingML table (a:tbl) whose grid, merged cells, rules and
// fills are the page's. The table adds no look of its own: no table style, no header row or band
// look, no rule where the page draws none.

#include <cstdint>
#include <vector>

#include "pptx/KSPPTXParagraph.h"
#include "pptx/KSPPTXShape.h"

namespace tessaly::pptx {

// A rule along one side of a cell; none (no line element at all) where its width is not above 0.
struct KSPPTXTableRule {
    double width = 0;  // points
    std::uint8_t red = 0, green = 0, blue = 0;
};

// Where a cell's text sits between the cell's top and bottom.
enum class CellAnchor { kTop, kMiddle };

// One position of the table's grid, as the table writes it: the top-left position of a merged cell
// (its spans above 1) or of a single cell, or a position a merged cell covers.
struct KSPPTXTableCell {
    int rowSpan = 1;  // at the merged cell's top-left position only
    int columnSpan = 1;
    bool coveredFromLeft = false;   // hMerge: part of a merged cell that starts in a column to the left
    bool coveredFromAbove = false;  // vMerge: part of a merged cell that starts in a row above
    // Part of a merged cell that starts elsewhere: it holds no text of its own.
    bool covered() const { return coveredFromLeft || coveredFromAbove; }
    // Insets of the text from the cell's sides, in points (written within ST_Coordinate32 and never
    // below 0).
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    CellAnchor anchor = CellAnchor::kTop;
    // The cell's text; a cell without paragraphs (or a covered position) writes one empty
    // paragraph whose end mark has `emptyFontSize`, so that it asks no more height of its row.
    std::vector<KSPPTXParagraph> paragraphs;
    float emptyFontSize = 10;  // points
    KSPPTXTableRule left, right, top, bottom;
    bool filled = false;
    std::uint8_t fillRed = 0, fillGreen = 0, fillBlue = 0;
};

class KSPPTXTable : public KSPPTXShape {
public:
    explicit KSPPTXTable(int shapeNumber) : KSPPTXShape(shapeNumber, kTable) {}

    // Writes one p:graphicFrame holding the a:tbl: the grid's columns, then row by row one a:tc
    // for every grid position. Edges are converted to EMU one by one, so the columns' widths and
    // the rows' heights add up to the frame's extent exactly.
    void write(KSXMLFileWriter* writer) override;
    Box box() const override;

    // The grid in page points: the left edge of every column and the right edge of the last
    // (columns + 1 values, increasing), and the top edge of every row and the bottom of the last.
    std::vector<double> columnEdges;
    std::vector<double> rowEdges;
    // Row by row, one entry per grid position: (rows) x (columns) entries.
    std::vector<KSPPTXTableCell> cells;

    int rowCount() const { return rowEdges.empty() ? 0 : static_cast<int>(rowEdges.size()) - 1; }
    int columnCount() const { return columnEdges.empty() ? 0 : static_cast<int>(columnEdges.size()) - 1; }
    KSPPTXTableCell& cellAt(int row, int column) { return cells[static_cast<size_t>(row * columnCount() + column)]; }
    const KSPPTXTableCell& cellAt(int row, int column) const {
        return cells[static_cast<size_t>(row * columnCount() + column)];
    }

private:
    void writeFrameProperties();
    void writeTable();
    void writeCell(const KSPPTXTableCell& cell);
    void writeCellProperties(const KSPPTXTableCell& cell);
    void writeRule(const char* name, const KSPPTXTableRule& rule);
};

}  // namespace tessaly::pptx
