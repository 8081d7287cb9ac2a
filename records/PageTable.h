#pragma once
// A table found on a page: its grid, its cells with their text lines, the rules along the cells'
// sides and the fills behind them, and the graphic records it takes over. Plain data that the
// table detection fills and the slide writer turns into a PowerPoint table.
//
// Coordinates are device-space points of the page (top-left origin, y downward), like those of
// the records.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "records/TextGroups.h"

namespace tessaly {

// A rule the page draws along one side of a cell.
struct CellBorder {
    double width = 0;  // points; 0 when the page draws no rule there
    std::array<std::uint8_t, 3> rgb{};
};

// Where a cell's text sits between the cell's sides on the page.
enum class CellAlignment { kLeft, kCentre, kRight };

struct TableCell {
    int row = 0;  // the top-left grid cell it covers
    int column = 0;
    int rowSpan = 1;  // grid rows and columns it covers (a merged cell covers more than one)
    int columnSpan = 1;
    CellAlignment alignment = CellAlignment::kLeft;
    // A cell over several rows whose text the page centres between its top and bottom.
    bool centredOnItsRows = false;
    // The cell's text, one line per baseline, top to bottom, each left to right. The records are
    // the page's (owned by the text collector); the line fields are set on each line's first
    // record and words drawn apart are separated, as the page layout does for its own lines.
    std::vector<std::unique_ptr<TextLine>> lines;
    CellBorder left, right, top, bottom;
    bool filled = false;  // the page fills the cell with fillRGB
    std::array<std::uint8_t, 3> fillRGB{};
};

struct PageTable {
    // The grid: the left edge of every column and the right edge of the last (columns + 1 values,
    // increasing), and the top edge of every row and the bottom edge of the last (rows + 1).
    std::vector<double> columnEdges;
    std::vector<double> rowEdges;
    // One entry per cell as the table shows it (a merged cell once), row by row, left to right.
    // Every grid position is covered by exactly one cell.
    std::vector<TableCell> cells;
    // Indices, in the page's graphic record list, of the rules and fills the table draws itself:
    // they are not written again as shapes of their own.
    std::vector<std::size_t> takenGraphics;

    int rowCount() const { return rowEdges.empty() ? 0 : static_cast<int>(rowEdges.size()) - 1; }
    int columnCount() const { return columnEdges.empty() ? 0 : static_cast<int>(columnEdges.size()) - 1; }

    // Whether the grid can be written: a row and a column at least, every edge a finite number,
    // each edge past the one before it.
    bool hasUsableGrid() const {
        if (rowCount() < 1 || columnCount() < 1) return false;
        for (const std::vector<double>* edges : {&columnEdges, &rowEdges})
            for (std::size_t k = 0; k < edges->size(); ++k)
                if (!std::isfinite((*edges)[k]) || (k > 0 && !((*edges)[k] > (*edges)[k - 1]))) return false;
        return true;
    }
};

}  // namespace tessaly
