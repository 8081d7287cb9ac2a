#pragma once
// The option panel's page preview: the first page of a PDF rendered with MuPDF at one pixel per point
// (72 dots per inch), and where the picture goes inside the preview frame.

#include <string>

#include "ui/Geometry.h"
#include "ui/Image.h"

// Renders page 1 of the document at `path` (opening it with `password` when it needs one) on white.
// Returns an empty image when the path is not a plain file (a pipe is never opened), the document
// cannot be opened, the password does not open it, or the page cannot be rendered. A page larger
// than kMaxPreviewSide pixels on a side is rendered smaller, so that an oversized page cannot exhaust
// memory; the picture is scaled down to the frame anyway.
tessaly::ui::Image renderPreviewPage(const std::string& path, const std::string& password);

// Longest side of a rendered preview, in pixels.
constexpr int kMaxPreviewSide = 4096;

// Where a w x h picture is drawn in the preview frame: the frame shrunk by 3 pixels left and right and
// 2 pixels top and bottom, the picture scaled by the smaller of the two ratios (so small pages are
// enlarged), truncated to whole pixels and centred with integer division. An empty rectangle when
// the picture or the frame has no area.
tessaly::ui::Rect fitPreview(const tessaly::ui::Rect& frame, int width, int height);
