#pragma once
// The groups the page layout makes from text records. They are plain pointer lists and own
// nothing: the records belong to the text collector's record list, and a TextLine is referenced
// both from the page's list of lines and from the column that places it.

#include <memory>
#include <vector>

#include "records/CKS_TextFontInfo.h"

namespace tessaly {

// Records of one line, left to right; the first record carries the line's fields.
using TextLine = std::vector<CKS_TextFontInfo*>;

// Lines of one column, top to bottom.
using TextColumn = std::vector<TextLine*>;

// Columns of one section, in column order. A column belongs to exactly one section.
using TextSection = std::vector<TextColumn>;

// What the layout yields for one page: every line top to bottom, and the sections made of them.
// The lines are owned here (so dropping the layout frees every array); the columns only point at
// them. No record is owned.
struct PageTextLayout {
    std::vector<std::unique_ptr<TextLine>> lines;
    std::vector<TextSection> sections;
};

}  // namespace tessaly
