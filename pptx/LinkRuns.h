#pragma once
// The runs of a paragraph's links, arranged so that every viewer draws a link in the look of its
// text. A link covers its words: the spaces around and between them (word spaces, gap fillers)
// stay outside it. LibreOffice turns each linked run into a text field and gives the field the
// look of the text beside it: a web or mail link takes the look of the text after it, a link to
// a slide that of the text on both sides. Where that text looks different, the link's edge
// character is written as a run of its own outside the link, so the field's neighbour has the
// field's look. LibreOffice draws a field's Chinese, Japanese or Korean text in another typeface,
// so a link with such text leaves its runs (the slide covers it with a link area instead).

#include <vector>

#include "pptx/KSPPTXParagraph.h"

namespace tessaly::pptx {

// Rearranges the linked runs of one paragraph as above; runs outside links are not touched and
// the paragraph's text and look stay as they are.
void arrangeLinkRuns(std::vector<KSPPTXRun>& runs);

}  // namespace tessaly::pptx
