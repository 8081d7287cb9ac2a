#pragma once
// What the option panel's format and page-range controls write into the list rows, and what the
// controls show for a selected row. Plain functions of the row model, so the rules are tested without
// a display; the panel calls them from its control notifications.

#include <string>
#include <string_view>

#include "app/model/FileListModel.h"

namespace option_rules {

// Format list entries and the row's format key: 0 "xlsx", 1 "txt", 2 "html", 3 "rtf".
std::string_view formatKeyForEntry(int entry);
// The entry a row's key selects: "txt" 1, "html" 2, "rtf" 3, anything else 0.
int formatEntryForKey(std::string_view key);

// Format list changed: the key goes into every row with "Apply to All" on, else into the first
// selected row (none selected: nothing).
void formatChosen(FileListModel& list, std::string_view key, bool applyToAll);
// "Apply to All" turned on: the key goes into every row.
void applyToAllTurnedOn(FileListModel& list, std::string_view key);

// "All Pages" clicked: "All Pages" into the row's page range and typed range.
void allPagesChosen(FileListModel& list, int row);
// "Custom" clicked: the range text, trimmed, into both columns.
void customChosen(FileListModel& list, int row, std::string_view rangeText);
// The range box took the focus: the trimmed text into the page range column only.
void rangeBoxFocused(FileListModel& list, int row, std::string_view rangeText);
// The range box's text changed: the trimmed text into both columns.
void rangeBoxChanged(FileListModel& list, int row, std::string_view rangeText);
// The range box lost the focus: the trimmed text is checked against the row's page count; a rejected
// range shows "Error Page!" in the page range column, an accepted one the text. The typed range
// column gets the text either way.
void rangeBoxLeft(FileListModel& list, int row, std::string_view rangeText);

// What the page-range controls show for a row, from its typed range column.
struct RangeControls {
    bool allPages = true;
    bool custom = false;
    // With "Custom": the range box is enabled and shows this text.
    std::string rangeText;
};
RangeControls rangeControlsFor(std::string_view typedRange);

// Leading decimal digits of a column (optional sign, then digits); 0 when there are none.
int columnInteger(std::string_view text);

}  // namespace option_rules
