#include "pptx/TableLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "pptx/ListBullets.h"
#include "pptx/TextBoxLayout.h"
#include "pptx/TextRuns.h"

namespace tessaly::pptx {

namespace {

// The least font size a run or end mark can be written with (ST_TextFontSize: 1 point).
constexpr double kMinFontSize = 1;

KSPPTXTableRule ruleOf(const CellBorder& border) {
    KSPPTXTableRule rule;
    rule.width = std::isfinite(border.width) ? border.width : 0;
    rule.red = border.rgb[0];
    rule.green = border.rgb[1];
    rule.blue = border.rgb[2];
    return rule;
}

ParagraphAlignment paragraphAlignmentOf(CellAlignment alignment) {
    switch (alignment) {
        case CellAlignment::kCentre: return ParagraphAlignment::kCentre;
        case CellAlignment::kRight: return ParagraphAlignment::kRight;
        case CellAlignment::kLeft: break;
    }
    return ParagraphAlignment::kLeft;
}

// The smallest font size of the table's text, or kEmptyCellFontSize when it has none.
double smallestFontSize(const PageTable& table) {
    double smallest = std::numeric_limits<double>::infinity();
    for (const TableCell& cell : table.cells)
        for (const auto& line : cell.lines)
            if (line)
                for (const CKS_TextFontInfo* record : *line)
                    if (record && std::isfinite(record->fontSize) && record->fontSize > 0)
                        smallest = std::min(smallest, record->fontSize);
    return std::isfinite(smallest) ? smallest : kEmptyCellFontSize;
}

// Moves `side` onto `neighbour`'s side `sharedSide`, the same edge seen from the neighbouring
// cell, when that cell has a rule there (the wider rule stays) or is a single cell whose side is
// exactly that edge. A merged neighbour's side is longer than the edge and keeps what it has.
void moveSharedRule(KSPPTXTableRule& side, KSPPTXTableCell& neighbour, KSPPTXTableRule KSPPTXTableCell::*sharedSide) {
    KSPPTXTableRule& sharedWith = neighbour.*sharedSide;
    if (!(side.width > 0)) return;
    const bool single = !neighbour.covered() && neighbour.rowSpan == 1 && neighbour.columnSpan == 1;
    if (!(sharedWith.width > 0) && !single) return;
    if (side.width > sharedWith.width) sharedWith = side;
    side = KSPPTXTableRule();
}

// One line of a cell as a paragraph, with what the cell's margins and spacing need of it.
struct CellLine {
    KSPPTXParagraph paragraph;
    PageLine page;
    double x = 0;       // page start
    double textX = 0;   // where its text starts on the page: after a list item's bullet
    double end = 0;     // page end
    double needed = 0;  // width a viewer may draw it with
    double emTop = 0;
};

// What share of its spacing a cell's last line may give up so that its row does not grow: a row
// that grows moves every row below it, while the squeezed line only rises within its own row.
constexpr double kMaxLastLineSqueezeShare = 0.9;

// Fills the cell's paragraphs and margins from its lines. `cellLeft` to `cellRight` and `cellTop`
// to `cellBottom` are the merged cell's sides on the page. A cell whose text needs more height than
// its rows have makes a viewer grow them, moving every row below, so where the lines need more
// than the cell's height the top margin gives up the difference, then the last line's spacing.
void placeCellText(const TableCell& source, double cellLeft, double cellRight, double cellTop, double cellBottom,
                   platform::FontMetrics* metrics, KSPPTXTableCell& cell) {
    std::vector<CellLine> lines;
    for (const auto& line : source.lines) {
        if (!line || line->empty() || !line->front()) continue;
        // A list item in a left-aligned cell gets a paragraph bullet, as in a text box.
        const ListItemText item(*line, source.alignment == CellAlignment::kLeft ? lineBullet(*line) : std::nullopt);
        LineRuns lineRuns = buildLineRuns(item.line(), metrics);
        if (lineRuns.runs.empty()) continue;  // nothing to show
        const CKS_TextFontInfo& r = *line->front();
        CellLine made;
        made.paragraph.runs = std::move(lineRuns.runs);
        made.paragraph.alignment = paragraphAlignmentOf(source.alignment);
        made.page = pageLineOf(*line);
        made.x = r.x;
        made.textX = item.textX();
        item.placeBullet(made.paragraph, made.paragraph.runs.front());
        made.end = r.x + r.lineWidth;
        made.needed = std::max(0.0, r.lineWidth) + lineRuns.widthMargin;
        made.emTop = r.lineEmTop;
        lines.push_back(std::move(made));
    }
    if (lines.empty()) return;

    CellTextExtent extent;
    extent.left = std::numeric_limits<double>::infinity();
    extent.right = -std::numeric_limits<double>::infinity();
    extent.top = lines.front().emTop;
    for (const CellLine& line : lines) {
        extent.left = std::min(extent.left, line.x);
        extent.right = std::max(extent.right, line.end);
    }
    for (const CellLine& line : lines) {
        // Left-aligned lines keep their indents from the leftmost line, so the widest reach counts.
        const double reach =
            source.alignment == CellAlignment::kLeft ? line.x - extent.left + line.needed : line.needed;
        extent.width = std::max(extent.width, reach);
    }
    const CellMargins margins = cellMargins(source.alignment, cellLeft, cellRight, cellTop, extent);
    cell.marginLeft = margins.left;
    cell.marginRight = margins.right;
    cell.marginTop = margins.top;
    cell.marginBottom = margins.bottom;
    // A label centred beside several rows is centred by the cell's anchor, not by a top margin:
    // LibreOffice sizes the last row of a merged cell to hold the cell's margins and text, so a
    // margin that puts the text in the middle grows that row and moves every row below it.
    if (source.centredOnItsRows) {
        cell.anchor = CellAnchor::kMiddle;
        cell.marginTop = cell.marginBottom = 0;
    }

    std::vector<PageLine> pageLines;
    for (CellLine& line : lines) {
        if (source.alignment == CellAlignment::kLeft && std::isfinite(line.textX - extent.left))
            line.paragraph.leftMargin = static_cast<float>(line.textX - extent.left);
        pageLines.push_back(line.page);
    }
    const std::vector<ParagraphSpacing> spacings = placeParagraphs(cellTop + margins.top, pageLines);
    double linesHeight = 0;  // points
    for (size_t k = 0; k < lines.size(); ++k) {
        lines[k].paragraph.lineSpacing = spacings[k].lineSpacing;
        lines[k].paragraph.spaceBefore = spacings[k].spaceBefore;
        linesHeight += (spacings[k].lineSpacing + spacings[k].spaceBefore) / static_cast<double>(kHundredthsPerPoint);
        cell.paragraphs.push_back(std::move(lines[k].paragraph));
    }
    double excess = cell.marginTop + linesHeight - (cellBottom - cellTop);
    if (!std::isfinite(excess) || !(excess > 0)) return;
    const double fromMargin = std::min(cell.marginTop, excess);
    cell.marginTop -= fromMargin;
    excess -= fromMargin;
    // Lines set a little closer than the rows (rows 25.3 points apart holding two lines 12.7 points
    // apart): the last line's spacing gives up the rest, raising that line by as much.
    KSPPTXParagraph& last = cell.paragraphs.back();
    const int squeeze = static_cast<int>(std::ceil(excess * kHundredthsPerPoint));
    if (excess > 0 && squeeze <= kMaxLastLineSqueezeShare * last.lineSpacing) last.lineSpacing -= squeeze;
}

// A rule between two cells is written once where it can be: as the bottom of the cell above it and
// the right side of the cell to its left (the wider of the two when both cells have it). LibreOffice reads a cell
// inside the table that has a top without a bottom, or a left without a right, as having that
// rule on both sides, drawing a rule the page does not have.
void writeSharedRulesOnce(KSPPTXTable& shape) {
    for (int row = 0; row < shape.rowCount(); ++row)
        for (int column = 0; column < shape.columnCount(); ++column) {
            KSPPTXTableCell& cell = shape.cellAt(row, column);
            if (row > 0) moveSharedRule(cell.top, shape.cellAt(row - 1, column), &KSPPTXTableCell::bottom);
            if (column > 0) moveSharedRule(cell.left, shape.cellAt(row, column - 1), &KSPPTXTableCell::right);
        }
}

}  // namespace

CellMargins cellMargins(CellAlignment alignment, double cellLeft, double cellRight, double cellTop,
                        const CellTextExtent& text) {
    CellMargins margins;
    const double top = text.top - cellTop;
    if (std::isfinite(top)) margins.top = std::max(0.0, top);
    double left = 0, right = 0;
    if (alignment == CellAlignment::kLeft) left = text.left - cellLeft;
    if (alignment == CellAlignment::kRight) right = cellRight - text.right;
    if (!std::isfinite(left) || !std::isfinite(right)) return margins;
    left = std::max(0.0, left);
    right = std::max(0.0, right);
    // What the side margins may take at most: the text keeps its width and the slack.
    const double room = std::max(0.0, (cellRight - cellLeft) - (text.width + kCellWrapSlack));
    if (!std::isfinite(room)) return margins;
    margins.left = std::min(left, room);
    margins.right = std::min(right, room);
    return margins;
}

std::unique_ptr<KSPPTXTable> tableShapeOf(const PageTable& table, int shapeNumber, platform::FontMetrics* metrics) {
    if (!table.hasUsableGrid()) return nullptr;
    auto shape = std::make_unique<KSPPTXTable>(shapeNumber);
    shape->columnEdges = table.columnEdges;
    shape->rowEdges = table.rowEdges;
    const int rows = table.rowCount(), columns = table.columnCount();
    shape->cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));

    // An empty cell's end mark: the size of the table's smallest text, if its row has room for it.
    const double emptySize = smallestFontSize(table);
    for (int row = 0; row < rows; ++row) {
        const double fitting = (table.rowEdges[row + 1] - table.rowEdges[row]) / kSingleLineHeightInEm;
        for (int column = 0; column < columns; ++column)
            shape->cellAt(row, column).emptyFontSize =
                static_cast<float>(std::max(kMinFontSize, std::min(emptySize, fitting)));
    }

    std::vector<bool> taken(shape->cells.size(), false);
    auto isTaken = [&](int row, int column) { return taken[static_cast<size_t>(row * columns + column)]; };
    for (const TableCell& source : table.cells) {
        if (source.row < 0 || source.row >= rows || source.column < 0 || source.column >= columns) continue;
        if (isTaken(source.row, source.column)) continue;
        int rowSpan = std::clamp(source.rowSpan, 1, rows - source.row);
        int columnSpan = std::clamp(source.columnSpan, 1, columns - source.column);
        bool free = true;
        for (int row = source.row; row < source.row + rowSpan; ++row)
            for (int column = source.column; column < source.column + columnSpan; ++column)
                free = free && !isTaken(row, column);
        if (!free) rowSpan = columnSpan = 1;
        const int lastRow = source.row + rowSpan - 1, lastColumn = source.column + columnSpan - 1;

        for (int row = source.row; row <= lastRow; ++row) {
            for (int column = source.column; column <= lastColumn; ++column) {
                taken[static_cast<size_t>(row * columns + column)] = true;
                KSPPTXTableCell& cell = shape->cellAt(row, column);
                cell.coveredFromLeft = column > source.column;
                cell.coveredFromAbove = row > source.row;
                // The top-left position carries all four sides of the merged cell (LibreOffice
                // reads a merged cell's sides there only), and every position the sides it lies
                // on, for a viewer that reads each side from the positions along it.
                const bool anchor = row == source.row && column == source.column;
                if (anchor || column == source.column) cell.left = ruleOf(source.left);
                if (anchor || column == lastColumn) cell.right = ruleOf(source.right);
                if (anchor || row == source.row) cell.top = ruleOf(source.top);
                if (anchor || row == lastRow) cell.bottom = ruleOf(source.bottom);
                cell.filled = source.filled;
                cell.fillRed = source.fillRGB[0];
                cell.fillGreen = source.fillRGB[1];
                cell.fillBlue = source.fillRGB[2];
            }
        }
        KSPPTXTableCell& anchor = shape->cellAt(source.row, source.column);
        anchor.rowSpan = rowSpan;
        anchor.columnSpan = columnSpan;
        placeCellText(source, table.columnEdges[source.column], table.columnEdges[lastColumn + 1],
                      table.rowEdges[source.row], table.rowEdges[lastRow + 1], metrics, anchor);
    }
    writeSharedRulesOnce(*shape);
    return shape;
}

}  // namespace tessaly::pptx
