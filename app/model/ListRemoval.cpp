/*
 * Deletes rows while noting the task ids of those being converted. Status and id are read before
 * the deletion, because afterwards the same index names the next row or none.
 */
#include "app/model/ListRemoval.h"

#include "app/model/OptionRules.h"

namespace {

void recordIfConverting(const FileListModel& list, int row, RemovedTaskIds& removed) {
    if (list.text(row, list_column::kStatus) == row_text::kConverting)
        removed.add(option_rules::columnInteger(list.text(row, list_column::kTaskId)));
}

}  // namespace

bool removeListRow(FileListModel& list, int row, RemovedTaskIds& removed) {
    if (!list.validRow(row)) return false;
    recordIfConverting(list, row, removed);
    return list.deleteRow(row);
}

int removeSelectedListRows(FileListModel& list, RemovedTaskIds& removed) {
    // With rows 0 and 1 selected, both are deleted at index 0, so the index advances only past a
    // row that stays, and the row count is read again each time.
    for (int row = 0; row < list.rowCount();) {
        if (list.isSelected(row))
            removeListRow(list, row, removed);  // the next row moves up into this index
        else
            ++row;
    }
    if (list.empty()) return -1;
    const int last = list.rowCount() - 1;
    list.selectOnly(last);
    list.setFocusedRow(last);
    return last;
}

void removeAllListRows(FileListModel& list, RemovedTaskIds& removed) {
    for (int row = 0; row < list.rowCount(); ++row) recordIfConverting(list, row, removed);
    list.deleteAll();
}
