#pragma once
// The package-level parts of a .pptx package folder (content types, package relationships,
// document properties, thumbnail) and the writing of all parts at the end of a conversion.

#include <ctime>

#include "foundation/KSString.h"
#include "pptx/PresentationInfo.h"

namespace tessaly::pptx {

// Writes, into `packageFolder` (a path ending in '/'), in this order: _rels/.rels,
// [Content_Types].xml, docProps/app.xml, docProps/core.xml, docProps/thumbnail.jpeg, then the
// presentation-level parts (presentation relationships, presentation, presentation properties,
// slide layouts, slide master, table styles, theme, view properties). The slide parts 1 to
// info.slideCount are expected to be in place already. Reports nothing: a part that cannot be
// written is missing from the folder.
void writePackageParts(const KSString& packageFolder, PresentationInfo& info);

// The single package-level parts, in the order writePackageParts writes them.
void writePackageRelationships(const KSString& packageFolder);
void writeContentTypes(const KSString& packageFolder, const PresentationInfo& info);
void writeAppProperties(const KSString& packageFolder, const PresentationInfo& info);
// `now` is the creation and modification time, written in UTC.
void writeCoreProperties(const KSString& packageFolder, std::time_t now);
void writeThumbnail(const KSString& packageFolder);

}  // namespace tessaly::pptx
