#pragma once
// Reaching the file list's rows through window messages. The list control answers the messages on the
// user-interface thread (FileListEndpoint); FileListAccess sends them, so any thread (the batch worker,
// the animation thread) can read and write cells without touching the window system. From the
// user-interface thread itself the messages are handled at once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/FileListModel.h"
#include "ui/MessageQueue.h"

// The request behind LVM_GETITEMTEXT: the sender names the column and waits while the list fills in the
// text (the sender's stack outlives the handling, since a send waits for it).
struct ListTextRequest {
    int column = 0;
    std::string text;
};

// The request behind LVM_GETTASKIDS.
struct ListTaskIdsRequest {
    std::vector<int> taskIds;
};

// The request behind LVM_GETTASKROW: the row's columns, read in one message so that they all belong
// to the same row even while other rows are removed.
struct ListTaskRowRequest {
    bool found = false;
    ListRowColumns columns;
};

// Answers the list messages over a model. `changed` is told which row changed (-1: every row) and
// whether only its status icon needs repainting.
class FileListEndpoint : public tessaly::ui::MessageTarget {
public:
    using ChangeCallback = std::function<void(int row, bool statusIconOnly)>;
    FileListEndpoint(FileListModel& model, ChangeCallback changed);

    std::intptr_t handleMessage(const tessaly::ui::Message& message) override;

private:
    FileListModel& model_;
    ChangeCallback changed_;
};

class FileListAccess {
public:
    explicit FileListAccess(tessaly::ui::TargetId list) : list_(list) {}

    // 0 when the list is gone.
    int rowCount() const;
    // "" when the row does not exist (any more).
    std::string text(int row, int column) const;
    // False when the row or column does not exist. The row is repainted.
    bool setText(int row, int column, const std::string& value) const;
    // Writes into the row that carries the task id, wherever it stands now; false when no row has it.
    bool setTextForTask(int taskId, int column, const std::string& value) const;
    // The task ids of the rows, in list order.
    std::vector<int> taskIds() const;
    // The columns of the row that carries the task id now; nothing when no row has it.
    std::optional<ListRowColumns> rowForTask(int taskId) const;
    // Asks for a repaint without waiting.
    void repaint() const;
    void repaintStatusIcon(int row) const;

private:
    tessaly::ui::TargetId list_;
};
