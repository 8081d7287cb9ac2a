#pragma once
// Detection of multi-column regions on a page (layout step 7): walks the ordered, measured lines
// and marks the lines that start a new section, giving each section head its column count and
// column rectangles.

#include <memory>
#include <vector>

#include "records/TextGroups.h"

namespace tessaly {

// Sets `sectionStart`, `columnCount` and `columnRects` on the first records of `lines`, which
// must be ordered top to bottom and carry their extents and widths (layout steps 1 to 6).
void detectColumns(const std::vector<std::unique_ptr<TextLine>>& lines);

}  // namespace tessaly
