/*
 * Translates the option panel's controls into row texts and back. Two columns carry the page
 * range: one may be overwritten with "Error Page!", the other keeps what was typed, so the
 * controls can show the user's text again after a rejection. Rows that do not exist need little
 * care here, since the list refuses to write to them.
 */
#include "app/model/OptionRules.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "convert/PageRange.h"

namespace option_rules {

namespace {
// The position in this array is the entry number, so its order must match the entries of the
// format list.
constexpr std::array<std::string_view, 4> kFormatKeys = {"xlsx", "txt", "html", "rtf"};
}  // namespace

std::string_view formatKeyForEntry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(kFormatKeys.size())) return kFormatKeys[0];
    return kFormatKeys[static_cast<size_t>(entry)];
}

int formatEntryForKey(std::string_view key) {
    // The search starts at 1 because entry 0 is also the answer for an unknown key.
    for (size_t entry = 1; entry < kFormatKeys.size(); ++entry)
        if (kFormatKeys[entry] == key) return static_cast<int>(entry);
    return 0;
}

void formatChosen(FileListModel& list, std::string_view key, bool applyToAll) {
    if (applyToAll) {
        applyToAllTurnedOn(list, key);
        return;
    }
    // Without a selection firstSelected() gives -1, which setText() refuses.
    list.setText(list.firstSelected(), list_column::kFormat, std::string(key));
}

void applyToAllTurnedOn(FileListModel& list, std::string_view key) {
    for (int row = 0; row < list.rowCount(); ++row) list.setText(row, list_column::kFormat, std::string(key));
}

void allPagesChosen(FileListModel& list, int row) {
    list.setText(row, list_column::kPageRange, std::string(row_text::kAllPages));
    list.setText(row, list_column::kPageRangeLegal, std::string(row_text::kAllPages));
}

void customChosen(FileListModel& list, int row, std::string_view rangeText) { rangeBoxChanged(list, row, rangeText); }

void rangeBoxFocused(FileListModel& list, int row, std::string_view rangeText) {
    // Puts the typed text back where rangeBoxLeft() may have left "Error Page!".
    list.setText(row, list_column::kPageRange, trimWhiteSpace(rangeText));
}

void rangeBoxChanged(FileListModel& list, int row, std::string_view rangeText) {
    const std::string text = trimWhiteSpace(rangeText);
    list.setText(row, list_column::kPageRange, text);
    list.setText(row, list_column::kPageRangeLegal, text);
}

void rangeBoxLeft(FileListModel& list, int row, std::string_view rangeText) {
    if (!list.validRow(row)) return;
    const std::string text = trimWhiteSpace(rangeText);
    // An empty page count, as for an encrypted file whose pages could not be counted, becomes 0
    // here.
    const int pageCount = columnInteger(list.text(row, list_column::kPageCount));
    std::vector<int> pages;
    const bool accepted = tessaly::parsePageRange(text, pageCount, pages) == tessaly::kPageRangeAccepted;
    list.setText(row, list_column::kPageRange, accepted ? text : std::string(row_text::kErrorPage));
    list.setText(row, list_column::kPageRangeLegal, text);
}

RangeControls rangeControlsFor(std::string_view typedRange) {
    RangeControls controls;
    // Only the exact text "All Pages" keeps the defaults; an empty text selects "Custom" with an
    // empty box.
    if (typedRange == row_text::kAllPages) return controls;
    controls.allPages = false;
    controls.custom = true;
    controls.rangeText = std::string(typedRange);
    return controls;
}

int columnInteger(std::string_view text) {
    const std::string copy(text);
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // the tests below. They clamp "3000000000" to INT_MAX whether long has 64 bits (value test) or
    // 32 (errno test).
    errno = 0;
    const long value = std::strtol(copy.c_str(), nullptr, 10);
    if (value > INT_MAX || (errno == ERANGE && value > 0)) return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace option_rules
