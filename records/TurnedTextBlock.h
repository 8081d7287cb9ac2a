#pragma once
// A block of turned text (rotated or mirrored on the page), laid out as upright text in the text's
// own frame: the group the turned-text layout hands to the slide writer. Plain data; the records
// it holds are its own.

#include <memory>
#include <vector>

#include "records/TextGroups.h"

namespace tessaly {

// Records a block owns: copies of page records in the block's frame, and the gap fillers its
// layout made. Released with the block.
class FrameRecords {
public:
    FrameRecords() = default;
    ~FrameRecords();
    FrameRecords(FrameRecords&& other) noexcept;
    FrameRecords& operator=(FrameRecords&& other) noexcept;
    FrameRecords(const FrameRecords&) = delete;
    FrameRecords& operator=(const FrameRecords&) = delete;

    std::vector<CKS_TextFontInfo*> list;
};

struct TurnedTextBlock {
    double rotation = 0;  // degrees, clockwise on the page, as the records'
    bool mirrored = false;
    // The frame: its origin on the page (device points) and its axes, x along the text and y
    // across it; a frame point (fx, fy) lies at origin + fx * xAxis + fy * yAxis on the page.
    double originX = 0, originY = 0;
    double xAxisX = 1, xAxisY = 0;
    double yAxisX = 0, yAxisY = 1;
    FrameRecords records;
    std::vector<std::unique_ptr<TextLine>> lines;  // over `records`, top to bottom in the frame
    TextColumn column;                             // the lines, as one column
};

}  // namespace tessaly
