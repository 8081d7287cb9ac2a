#pragma once
// The sections of a presentation from the top level of its document's outline.

#include <string>
#include <vector>

#include "extract/DocumentOutline.h"
#include "pptx/PresentationInfo.h"

namespace tessaly {

// One section per top-level entry whose page became a slide, named by the entry and starting at
// that slide, in slide order; an entry whose page starts no new section (it was not converted, or
// an earlier entry starts there) is left out. Slides before the first such entry make a first
// section named `firstName`. `slidePages` holds the page of each slide, in slide order. No
// entry on a converted page: no sections.
std::vector<pptx::SlideSection> sectionsOfOutline(const std::vector<OutlineEntry>& outline,
                                                  const std::vector<int>& slidePages, const std::string& firstName);

}  // namespace tessaly
