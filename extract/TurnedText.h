#pragma once
// Text that the page draws turned: rotated (running up a margin, along a chart's axis, over a
// landscape table) or mirrored. The upright layout leaves such records out of its lines; here they
// are gathered into blocks of one direction, each laid out as upright text in the text's own frame
// (x along its baseline, y across it, downward as the text reads), so that the slide writer can
// make one text box of a block with the ordinary line and run rules, and turn the box back onto the
// page. Plain functions over the records; no PDF core involved.

#include <vector>

#include "extract/TextLayout.h"
#include "records/TurnedTextBlock.h"

namespace tessaly {

// The turned records of a page (rotation > 0 or mirrored, with visible text) in blocks: records
// of one direction on one baseline form a line (ordered along the text; a gap wider than a few ems
// starts another line), and consecutive lines of one direction that lie close across the text
// and overlap along it form a block. A record drawn again almost on top of itself (a shadow) is
// kept once, drawn last. Lines are measured, words separated and wide gaps filled as upright lines
// are. `records` is only read.
std::vector<TurnedTextBlock> layoutTurnedText(const TextRecordList& records);

}  // namespace tessaly
