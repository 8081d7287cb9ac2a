#include "app/ListRowLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/model/FileListModel.h"
#include "app/model/OptionRules.h"

using tessaly::ui::Rect;
using tessaly::ui::Size;

namespace {

constexpr int kCellShift = 5;    // every cell is drawn 5 pixels right of its left edge
constexpr int kPdfGap = 2;       // between the remove icon's room and the PDF icon
constexpr int kTextGap = 8;      // between the PDF icon and the texts
constexpr int kTextTop = 8;      // texts start 8 pixels below the row's top
constexpr int kLineStep = 20;    // the second line is 20 pixels lower
constexpr int kNameWidth = 200;  // the name is cut with an ellipsis here
constexpr int kLineHeight = 16;
constexpr int kBarLeft = 130;  // the progress bar runs from 130 to 380 pixels right of the text start
constexpr int kBarRight = 380;
constexpr int kBarTop = 3;  // and from 3 to 14 pixels below the second line's top
constexpr int kBarBottom = 14;
constexpr int kStatusIconLeft = 16;  // the status icon starts 16 pixels left of the page range cell
constexpr int kOutputIconLeft = 65;  // the output icon starts 65 pixels into the status cell
constexpr int kRevealGap = 8;        // between the output and the reveal icon

// Left edges of the visible columns (0, 3, 4, 6): each starts where the previous visible one ends.
int columnLeft(int column) {
    int left = 0;
    for (int i = 0; i < column; ++i) left += kListColumnWidths[static_cast<size_t>(i)];
    return left;
}

int centred(int top, int height) { return top + (kListRowHeight - height) / 2; }

}  // namespace

RowLayout layoutListRow(int top, const RowIconSizes& icons) {
    RowLayout layout;
    const int nameCell = columnLeft(list_column::kFileName) + kCellShift;
    layout.remove = {nameCell, centred(top, icons.remove.height), icons.remove.width, icons.remove.height};
    layout.pdf = {layout.remove.right() + kPdfGap, centred(top, icons.pdf.height), icons.pdf.width, icons.pdf.height};
    const int textLeft = layout.pdf.right() + kTextGap;
    layout.name = {textLeft, top + kTextTop, kNameWidth, kLineHeight};
    layout.pageLine = {textLeft, top + kTextTop + kLineStep, kNameWidth, kLineHeight};
    layout.progress = Rect::fromEdges(textLeft + kBarLeft, layout.pageLine.y + kBarTop, textLeft + kBarRight,
                                      layout.pageLine.y + kBarBottom);

    const int rangeCell = columnLeft(list_column::kPageRange) + kCellShift;
    layout.statusIcon = {rangeCell - kStatusIconLeft, top + kTextTop, icons.status.width, icons.status.height};
    layout.pageRange = {rangeCell, top + kTextTop, kListColumnWidths[list_column::kPageRange] - kCellShift,
                        kLineHeight};
    const int indicatorCell = columnLeft(list_column::kIndicator) + kCellShift;
    layout.indicator = {indicatorCell, top + kTextTop, kListColumnWidths[list_column::kIndicator] - kCellShift,
                        kLineHeight};

    const int statusCell = columnLeft(list_column::kStatus) + kCellShift;
    layout.status = {statusCell, top + kTextTop, kOutputIconLeft, kLineHeight};
    layout.output = {statusCell + kOutputIconLeft, centred(top, icons.output.height), icons.output.width,
                     icons.output.height};
    layout.reveal = {layout.output.right() + kRevealGap, centred(top, icons.reveal.height), icons.reveal.width,
                     icons.reveal.height};
    return layout;
}

std::optional<RowIcon> rowIconAt(const RowLayout& layout, int x, int y) {
    if (layout.remove.contains(x, y)) return RowIcon::Remove;
    if (layout.pdf.contains(x, y)) return RowIcon::Pdf;
    if (layout.output.contains(x, y)) return RowIcon::Output;
    if (layout.reveal.contains(x, y)) return RowIcon::Reveal;
    return std::nullopt;
}

std::optional<int> progressFill(std::string_view indicator, std::string_view status, int width) {
    const auto slash = indicator.find('/');
    if (slash == std::string_view::npos || width <= 0) return std::nullopt;
    const long long done = option_rules::columnInteger(indicator.substr(0, slash));
    const long long total = option_rules::columnInteger(indicator.substr(slash + 1));
    std::string lower(status);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("success") != std::string::npos) return width;
    if (total <= 0) return 0;
    return static_cast<int>(std::clamp<long long>(width * done / total, 0, width));
}
