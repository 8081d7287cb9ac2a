#pragma once
// The package-level parts of a .pptx package folder (content types, package relationships,
// document properties, thumbnail) and the writing of all parts at the end of a conversion.

#include <ctime>
#include <string>

#include "foundation/KSString.h"
#include "pptx/PresentationInfo.h"

namespace tessaly::pptx {

// Writes, into `packageFolder` (a path ending in '/'), in this order: _rels/.rels,
// [Content_Types].xml, docProps/app.xml, docProps/core.xml, docProps/thumbnail.jpeg, then the
// presentation-level parts (presentation relationships, presentation, presentation properties,
// slide layouts, slide master, table styles, theme, view properties). The slide parts 1 to
// info.slideCount are expected to be in place already. Stops at the first folder or part that
// cannot be written completely and returns false with `failure` = "PATH: reason"; the package is
// then incomplete.
bool writePackageParts(const KSString& packageFolder, PresentationInfo& info, std::string& failure);

// The single package-level parts, in the order writePackageParts writes them. Each returns false,
// with `failure` set, when its folder or file cannot be written completely.
bool writePackageRelationships(const KSString& packageFolder, std::string& failure);
bool writeContentTypes(const KSString& packageFolder, const PresentationInfo& info, std::string& failure);
bool writeAppProperties(const KSString& packageFolder, const PresentationInfo& info, std::string& failure);
// The title, subject, author and keywords of `properties`, where it has them ("Slide 1" and an
// empty author where it does not); its creation time, or `now`, as the creation time and `now` as
// the modification time, written in UTC.
bool writeCoreProperties(const KSString& packageFolder, const DocumentProperties& properties, std::time_t now,
                         std::string& failure);
bool writeThumbnail(const KSString& packageFolder, std::string& failure);

}  // namespace tessaly::pptx
