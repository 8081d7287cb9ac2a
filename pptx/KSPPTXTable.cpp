#include "pptx/KSPPTXTable.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "pptx/KSXMLFileWriter.h"
#include "pptx/Namespaces.h"

namespace tessaly::pptx {

namespace {

// ST_LineWidth: 0 to 20116800 EMU (1584 points).
constexpr double kMaxLineWidthEmu = 20116800;
// Cell margins are ST_Coordinate32: 32-bit integers (and never below 0 here).
constexpr double kMaxCellMarginEmu = std::numeric_limits<std::int32_t>::max();

// EMU in a hundredth of a millimetre: the unit in which LibreOffice keeps a table's geometry.
constexpr double kEmuPerHundredthMillimetre = 360;

// An edge of the grid, on a whole hundredth of a millimetre. Column widths and row heights are
// differences of rounded edges, so they add up to the difference of the ends, and a viewer that
// cuts each row's height to its own unit cuts nothing: in a long table the cuts would otherwise
// add up, moving the rules down the table by a sizeable part of a point.
double edgeEmu(double points) {
    return std::round(points * kEmuPerPoint / kEmuPerHundredthMillimetre) * kEmuPerHundredthMillimetre;
}

std::string marginText(double points) { return formatWithin(points * kEmuPerPoint, 0, kMaxCellMarginEmu); }

}  // namespace

KSPPTXShape::Box KSPPTXTable::box() const {
    if (columnEdges.empty() || rowEdges.empty()) return {};
    return {static_cast<float>(columnEdges.front()), static_cast<float>(rowEdges.front()),
            static_cast<float>(columnEdges.back() - columnEdges.front()),
            static_cast<float>(rowEdges.back() - rowEdges.front())};
}

void KSPPTXTable::write(KSXMLFileWriter* w) {
    setWriter(w);
    const std::string id = std::to_string(shapeId());
    w->writeStartElement("p:graphicFrame");
    w->writeStartElement("p:nvGraphicFramePr");
    writeEmpty("p:cNvPr", {{"id", id}, {"name", "Table " + id}});
    w->writeStartElement("p:cNvGraphicFramePr");
    writeEmpty("a:graphicFrameLocks", {{"noGrp", "1"}});
    w->writeEndElement();
    writeEmpty("p:nvPr");
    w->writeEndElement();
    writeFrameProperties();
    w->writeStartElement("a:graphic");
    w->writeStartElement("a:graphicData");
    w->writeAttribute("uri", kDrawingMLTableUri);
    writeTable();
    w->writeEndElement();
    w->writeEndElement();
    w->writeEndElement();
}

void KSPPTXTable::writeFrameProperties() {
    const double left = columnEdges.empty() ? 0 : edgeEmu(columnEdges.front());
    const double right = columnEdges.empty() ? 0 : edgeEmu(columnEdges.back());
    const double top = rowEdges.empty() ? 0 : edgeEmu(rowEdges.front());
    const double bottom = rowEdges.empty() ? 0 : edgeEmu(rowEdges.back());
    writer()->writeStartElement("p:xfrm");
    writeOffsetAndExtent(coordinateText(left), coordinateText(top), extentText(right - left), extentText(bottom - top));
    writer()->writeEndElement();
}

void KSPPTXTable::writeTable() {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:tbl");
    writeEmpty("a:tblPr");
    w->writeStartElement("a:tblGrid");
    for (int column = 0; column < columnCount(); ++column)
        writeEmpty("a:gridCol", {{"w", extentText(edgeEmu(columnEdges[column + 1]) - edgeEmu(columnEdges[column]))}});
    w->writeEndElement();
    const bool complete = cells.size() == static_cast<size_t>(rowCount()) * static_cast<size_t>(columnCount());
    for (int row = 0; row < rowCount(); ++row) {
        w->writeStartElement("a:tr");
        w->writeAttribute("h", extentText(edgeEmu(rowEdges[row + 1]) - edgeEmu(rowEdges[row])).c_str());
        for (int column = 0; column < columnCount(); ++column)
            writeCell(complete ? cellAt(row, column) : KSPPTXTableCell());
        w->writeEndElement();
    }
    w->writeEndElement();
}

void KSPPTXTable::writeCell(const KSPPTXTableCell& cell) {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:tc");
    if (cell.covered()) {
        if (cell.coveredFromLeft) w->writeAttribute("hMerge", "1");
        if (cell.coveredFromAbove) w->writeAttribute("vMerge", "1");
    } else {
        if (cell.columnSpan > 1) w->writeAttribute("gridSpan", std::to_string(cell.columnSpan).c_str());
        if (cell.rowSpan > 1) w->writeAttribute("rowSpan", std::to_string(cell.rowSpan).c_str());
    }
    w->writeStartElement("a:txBody");
    writeEmpty("a:bodyPr");
    writeEmpty("a:lstStyle");
    bool wroteText = false;
    if (!cell.covered()) {
        for (const KSPPTXParagraph& paragraph : cell.paragraphs) {
            if (paragraph.runs.empty()) continue;
            writeParagraph(*w, paragraph);
            wroteText = true;
        }
    }
    if (!wroteText) writeEmptyParagraph(*w, cell.emptyFontSize);
    w->writeEndElement();
    writeCellProperties(cell);
    w->writeEndElement();
}

void KSPPTXTable::writeCellProperties(const KSPPTXTableCell& cell) {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:tcPr");
    w->writeAttribute("marL", marginText(cell.marginLeft).c_str());
    w->writeAttribute("marR", marginText(cell.marginRight).c_str());
    w->writeAttribute("marT", marginText(cell.marginTop).c_str());
    w->writeAttribute("marB", marginText(cell.marginBottom).c_str());
    w->writeAttribute("anchor", cell.anchor == CellAnchor::kMiddle ? "ctr" : "t");
    writeRule("a:lnL", cell.left);
    writeRule("a:lnR", cell.right);
    writeRule("a:lnT", cell.top);
    writeRule("a:lnB", cell.bottom);
    if (cell.filled) {
        w->writeStartElement("a:solidFill");
        writeEmpty("a:srgbClr", {{"val", colourText(cell.fillRed, cell.fillGreen, cell.fillBlue)}});
        w->writeEndElement();
    }
    w->writeEndElement();
}

void KSPPTXTable::writeRule(const char* name, const KSPPTXTableRule& rule) {
    if (!(rule.width > 0)) return;  // no rule there (and none for a width that is not a number)
    KSXMLFileWriter* w = writer();
    w->writeStartElement(name);
    w->writeAttribute("w", formatWithin(rule.width * kEmuPerPoint, 0, kMaxLineWidthEmu).c_str());
    w->writeAttribute("cap", "flat");
    w->writeAttribute("cmpd", "sng");
    w->writeStartElement("a:solidFill");
    writeEmpty("a:srgbClr", {{"val", colourText(rule.red, rule.green, rule.blue)}});
    w->writeEndElement();
    w->writeEndElement();
}

}  // namespace tessaly::pptx
