#pragma once
// The presentation-level parts under ppt/: the presentation part and its relationships, the
// presentation and view properties, the table styles, and the fixed design (one slide master,
// eleven slide layouts, one theme) that every slide refers to.
//
// Each writer takes the package folder (a path ending in '/'), creates the subfolders it needs and
// writes its file(s). It returns false, with `failure` = "PATH: reason", at the first folder or
// file that cannot be written completely.

#include <cstdint>
#include <string>

#include "foundation/KSString.h"
#include "pptx/PresentationInfo.h"
#include "records/Geometry.h"

namespace tessaly::pptx {

// Default 4:3 slide (10 x 7.5 inches) used when the slide size is unknown (0).
inline constexpr std::int64_t kDefaultSlideWidthEmu = 9144000;
inline constexpr std::int64_t kDefaultSlideHeightEmu = 6858000;
// Slide extents PresentationML accepts (ST_SlideSizeCoordinate): 1 to 56 inches.
inline constexpr std::int64_t kMinSlideExtentEmu = 914400;
inline constexpr std::int64_t kMaxSlideExtentEmu = 51206400;
// Number of fixed slide layouts; every slide uses layout 2 ("Title and Content").
inline constexpr int kSlideLayoutCount = 11;
// The first relationship id of a slide in the presentation relationships (rId1 to rId5 are the
// master, the properties, the theme and the table styles).
inline constexpr int kFirstSlideRelationshipNumber = 6;

// A slide extent in EMU from points: the exact product truncated toward zero; 0 gives
// `defaultEmu`, and the result is kept within kMinSlideExtentEmu..kMaxSlideExtentEmu.
std::int64_t slideExtentEmu(float points, std::int64_t defaultEmu);

// ppt/_rels/presentation.xml.rels. Refills info.slideEntries with the slides' relationship ids.
bool writePresentationRelationships(const KSString& packageFolder, PresentationInfo& info, std::string& failure);
// ppt/presentation.xml: master, slide list (from info.slideEntries, emptied afterwards), slide
// and notes size, default text style.
bool writePresentation(const KSString& packageFolder, PresentationInfo& info, std::string& failure);
// ppt/presProps.xml.
bool writePresentationProperties(const KSString& packageFolder, std::string& failure);
// ppt/slideLayouts/slideLayout1..11.xml and their relationships.
bool writeSlideLayouts(const KSString& packageFolder, std::string& failure);
// ppt/slideMasters/slideMaster1.xml and its relationships.
bool writeSlideMaster(const KSString& packageFolder, std::string& failure);
// ppt/tableStyles.xml.
bool writeTableStyles(const KSString& packageFolder, std::string& failure);
// ppt/theme/theme1.xml.
bool writeTheme(const KSString& packageFolder, std::string& failure);
// ppt/viewProps.xml.
bool writeViewProperties(const KSString& packageFolder, std::string& failure);

}  // namespace tessaly::pptx
