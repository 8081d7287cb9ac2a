#pragma once
// A page's table as a slide table: the grid, the merged cells, the rules and fills of the page,
// and each cell's text placed the way a text box places it (runs fitted to their page widths,
// every baseline on its page baseline), the cell's margins taking the place of the box's position.

#include <memory>

#include "records/PageTable.h"
#include "pptx/KSPPTXTable.h"

namespace tessaly::platform {
class FontMetrics;
}

namespace tessaly::pptx {

// Room a cell's text area keeps past its widest line, in points: a table cell always wraps, and a
// viewer that rounds its widths differently must still keep each line on one line.
inline constexpr double kCellWrapSlack = 2;
// Font size, in points, of the end mark of an empty cell in a table without any text.
inline constexpr double kEmptyCellFontSize = 10;
// Height of a line of single spacing, in em (the viewers' default for a paragraph without line
// spacing): an empty cell's end mark is kept small enough that its line fits its row.
inline constexpr double kSingleLineHeightInEm = 1.2;

// Where a cell's text lies on the page, in page points.
struct CellTextExtent {
    double left = 0;   // the leftmost start of its lines
    double right = 0;  // the rightmost end of its lines
    double top = 0;    // the em top of its first line
    double width = 0;  // the width its lines need in a viewer (at least their page width)
};

// Insets of a cell's text from the cell's sides, in points.
struct CellMargins {
    double left = 0, right = 0, top = 0, bottom = 0;
};

// The margins that put a cell's text where the page has it: left-aligned text is inset by its
// distance from the cell's left side, right-aligned text by its distance from the right side,
// centred text by neither; the top margin brings the first line's em top down to its place. No
// margin is below 0, and the side margins never leave the text less than its width plus
// kCellWrapSlack, so no line wraps. Values that are not finite give margins of 0.
CellMargins cellMargins(CellAlignment alignment, double cellLeft, double cellRight, double cellTop,
                        const CellTextExtent& text);

// The table shape numbered `shapeNumber`, or nullptr when the grid is not usable (see
// PageTable::hasUsableGrid). Runs are fitted with `metrics` (nullptr: natural widths). A cell
// that reaches past the grid is cut at its edge; a cell over a position another cell already
// covers keeps only its top-left position, or is left out when that is covered too; positions no
// cell covers are empty cells. A merged cell's rules are written on its top-left position and on
// the positions along each of its sides. A rule two cells share is written once, on the cell above
// it or to its left.
std::unique_ptr<KSPPTXTable> tableShapeOf(const PageTable& table, int shapeNumber, platform::FontMetrics* metrics);

}  // namespace tessaly::pptx
