#pragma once
// Where the parts of a file-list row are drawn, and so where its icons can be clicked. Every cell's
// left edge is moved 5 pixels right before drawing. Pure geometry, tested without a display.

#include <optional>
#include <string_view>

#include "ui/Geometry.h"

// Rows are this many pixels high.
constexpr int kListRowHeight = 53;
// The list window (the scroll bars lie outside it and are never shown).
constexpr tessaly::ui::Size kListSize{529, 477};

struct RowIconSizes {
    tessaly::ui::Size remove, pdf, output, reveal, status;
};

struct RowLayout {
    tessaly::ui::Rect remove;  // drawn on the selected and the hovered row; its room is kept on every row
    tessaly::ui::Rect pdf;
    tessaly::ui::Rect name;        // first line, cut with an ellipsis at 200 pixels
    tessaly::ui::Rect pageLine;    // second line, 20 pixels lower
    tessaly::ui::Rect progress;    // the progress bar under the second line
    tessaly::ui::Rect statusIcon;  // 16 pixels left of the page range cell
    tessaly::ui::Rect pageRange;
    tessaly::ui::Rect indicator;
    tessaly::ui::Rect status;
    tessaly::ui::Rect output;  // the converted file
    tessaly::ui::Rect reveal;  // show the converted file in the file manager
};

// The layout of a row whose top edge is at `top` (list coordinates).
RowLayout layoutListRow(int top, const RowIconSizes& icons);

// The icon a point falls on, if any.
enum class RowIcon { Remove, Pdf, Output, Reveal };
std::optional<RowIcon> rowIconAt(const RowLayout& layout, int x, int y);

// The progress bar's filled width for an indicator "a/b" on a bar `width` pixels wide: width × a / b,
// the full width when the status contains "success" (any case); nothing when the indicator is not "a/b".
std::optional<int> progressFill(std::string_view indicator, std::string_view status, int width);
