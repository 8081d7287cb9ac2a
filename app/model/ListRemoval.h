#pragma once
// Removing rows from the file list. A row removed while it is being converted has its task id recorded
// in RemovedTaskIds, so the batch worker ends that row's job before its next page.

#include "app/model/BatchState.h"
#include "app/model/FileListModel.h"

// Removes one row; false when it does not exist.
bool removeListRow(FileListModel& list, int row, RemovedTaskIds& removed);
// Removes every selected row, then selects and focuses the last remaining row. Returns that row, or -1
// when the list is empty.
int removeSelectedListRows(FileListModel& list, RemovedTaskIds& removed);
// Removes every row.
void removeAllListRows(FileListModel& list, RemovedTaskIds& removed);
