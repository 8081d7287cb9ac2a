/*
 * Keeps the rows in one vector and the focused index beside it, so a row's index is simply its
 * position and shifts when a row above it is inserted or deleted. Insertion and deletion therefore
 * move the focus along with its row, while the selection flag travels inside the row itself.
 * Reading or writing a cell by a bad index yields an empty text or false.
 */
#include "app/model/FileListModel.h"

#include <algorithm>

namespace {
// text() returns a reference, so its answer for a missing cell must outlive the call.
const std::string kNoText;
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
}  // namespace

std::string trimWhiteSpace(std::string_view text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    // A character other than white space exists here, so this search succeeds too: "  ab " gives
    // first 2, last 3 and length 2.
    const auto last = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(first, last - first + 1));
}

const std::string& FileListModel::text(int row, int column) const {
    if (!validRow(row) || column < 0 || column >= list_column::kCount) return kNoText;
    return rows_[static_cast<size_t>(row)].columns[static_cast<size_t>(column)];
}

bool FileListModel::setText(int row, int column, std::string value) {
    if (!validRow(row) || column < 0 || column >= list_column::kCount) return false;
    rows_[static_cast<size_t>(row)].columns[static_cast<size_t>(column)] = std::move(value);
    return true;
}

int FileListModel::insertRow(int index, ListRowColumns columns) {
    const int at = std::clamp(index, 0, rowCount());
    rows_.insert(rows_.begin() + at, Row{std::move(columns), false});
    // With the focus on row 2, an insertion at 2 pushes that row to 3 and the focus follows.
    // Without a focus, -1 is below every index and stays.
    if (focused_ >= at) ++focused_;
    return at;
}

bool FileListModel::deleteRow(int row) {
    if (!validRow(row)) return false;
    rows_.erase(rows_.begin() + row);
    if (focused_ == row)
        focused_ = -1;
    else if (focused_ > row)
        --focused_;
    return true;
}

void FileListModel::deleteAll() {
    rows_.clear();
    focused_ = -1;
}

int FileListModel::findFile(const std::string& path) const {
    for (int row = 0; row < rowCount(); ++row)
        if (trimWhiteSpace(text(row, list_column::kFile)) == path) return row;
    return -1;
}

bool FileListModel::isSelected(int row) const { return validRow(row) && rows_[static_cast<size_t>(row)].selected; }

void FileListModel::setSelected(int row, bool selected) {
    if (validRow(row)) rows_[static_cast<size_t>(row)].selected = selected;
}

void FileListModel::selectOnly(int row) {
    // An index that matches no row leaves all rows unselected; clearSelection() relies on this.
    for (int i = 0; i < rowCount(); ++i) rows_[static_cast<size_t>(i)].selected = i == row;
}

void FileListModel::clearSelection() { selectOnly(-1); }

int FileListModel::firstSelected() const {
    for (int row = 0; row < rowCount(); ++row)
        if (rows_[static_cast<size_t>(row)].selected) return row;
    return -1;
}

int FileListModel::selectedCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.selected; }));
}
