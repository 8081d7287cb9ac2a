/*
 * Carries reads and writes of list cells across threads as messages. A FileListAccess method packs
 * its arguments into a message for the list's target id, and FileListEndpoint::handleMessage()
 * carries it out on the model and reports changes through the callback. Larger answers come back
 * through a request object whose address travels in lParam; the return value tells success or a
 * count. Calls that need an answer use send and wait for it, while repaints are posted.
 */
#include "app/FileListAccess.h"

#include "app/Messages.h"

#include <cstdlib>

using tessaly::ui::Message;
using tessaly::ui::MessageQueue;

namespace {

// The row that carries the task id, or -1.
int rowOfTask(const FileListModel& model, std::uintptr_t taskId) {
    // Ids are compared as text after trimming the cell: " 7 " matches task 7, but "07" does not.
    const std::string text = std::to_string(taskId);
    for (int row = 0; row < model.rowCount(); ++row)
        if (trimWhiteSpace(model.text(row, list_column::kTaskId)) == text) return row;
    return -1;
}

}  // namespace

FileListEndpoint::FileListEndpoint(FileListModel& model, ChangeCallback changed)
    : model_(model), changed_(std::move(changed)) {}

std::intptr_t FileListEndpoint::handleMessage(const Message& message) {
    // Meaningful only for the messages that address a row. The task messages carry a task id in
    // wParam and find their row through rowOfTask().
    const int row = static_cast<int>(message.wParam);
    switch (message.id) {
        case LVM_GETITEMCOUNT: return model_.rowCount();
        case LVM_GETITEMTEXT: {
            auto* request = reinterpret_cast<ListTextRequest*>(message.lParam);
            if (!request || !model_.validRow(row)) return 0;
            request->text = model_.text(row, request->column);
            return 1;
        }
        case LVM_SETITEMTEXT:
            // The callback runs only after the model took the text, so a refused row or column
            // causes no repaint.
            if (!model_.setText(row, static_cast<int>(message.lParam), message.text)) return 0;
            if (changed_) changed_(row, false);
            return 1;
        case LVM_SETTASKITEMTEXT: {
            // Finding the row and writing to it happen while one message is handled, so the row
            // number cannot go stale between two messages.
            const int taskRow = rowOfTask(model_, message.wParam);
            if (taskRow < 0 || !model_.setText(taskRow, static_cast<int>(message.lParam), message.text)) return 0;
            if (changed_) changed_(taskRow, false);
            return 1;
        }
        case LVM_GETTASKIDS: {
            auto* request = reinterpret_cast<ListTaskIdsRequest*>(message.lParam);
            if (!request) return 0;
            // Adds one entry per row, so the positions match the row order. A cell without a
            // number gives 0, since atoi returns that when there is nothing to convert.
            for (int taskRow = 0; taskRow < model_.rowCount(); ++taskRow)
                request->taskIds.push_back(
                    std::atoi(trimWhiteSpace(model_.text(taskRow, list_column::kTaskId)).c_str()));
            return 1;
        }
        case LVM_GETTASKROW: {
            auto* request = reinterpret_cast<ListTaskRowRequest*>(message.lParam);
            // An unknown id leaves the request untouched, with found still false.
            const int taskRow = rowOfTask(model_, message.wParam);
            if (!request || taskRow < 0) return 0;
            request->columns = model_.columns(taskRow);
            request->found = true;
            return 1;
        }
        case LVM_REDRAWITEMS:
            // Row -1 stands for the whole list, and false asks for more than the status icon.
            if (changed_) changed_(-1, false);
            return 1;
        case LVM_REDRAWSTATUSICON:
            if (!model_.validRow(row)) return 0;
            if (changed_) changed_(row, true);
            return 1;
        default: return 0;
    }
}

int FileListAccess::rowCount() const {
    return static_cast<int>(MessageQueue::shared().send(list_, Message{LVM_GETITEMCOUNT, 0, 0, {}}));
}

std::string FileListAccess::text(int row, int column) const {
    // Negative rows are turned away before the cast to the unsigned wParam. The same guard
    // protects the other methods that take a row or a task id.
    if (row < 0) return {};
    ListTextRequest request{column, {}};
    MessageQueue::shared().send(
        list_,
        Message{LVM_GETITEMTEXT, static_cast<std::uintptr_t>(row), reinterpret_cast<std::intptr_t>(&request), {}});
    // Still empty if the list did not fill it in, which is how a missing row reads as "".
    return request.text;
}

bool FileListAccess::setText(int row, int column, const std::string& value) const {
    if (row < 0) return false;
    return MessageQueue::shared().send(list_,
                                       Message{LVM_SETITEMTEXT, static_cast<std::uintptr_t>(row), column, value}) != 0;
}

// Meant for callers that hold on to a task while rows are added or removed: the id stays with its
// row, whereas a row number may come to mean another one.
bool FileListAccess::setTextForTask(int taskId, int column, const std::string& value) const {
    if (taskId < 0) return false;
    return MessageQueue::shared().send(
               list_, Message{LVM_SETTASKITEMTEXT, static_cast<std::uintptr_t>(taskId), column, value}) != 0;
}

std::vector<int> FileListAccess::taskIds() const {
    ListTaskIdsRequest request;
    MessageQueue::shared().send(list_, Message{LVM_GETTASKIDS, 0, reinterpret_cast<std::intptr_t>(&request), {}});
    return request.taskIds;
}

std::optional<ListRowColumns> FileListAccess::rowForTask(int taskId) const {
    if (taskId < 0) return std::nullopt;
    ListTaskRowRequest request;
    MessageQueue::shared().send(
        list_,
        Message{LVM_GETTASKROW, static_cast<std::uintptr_t>(taskId), reinterpret_cast<std::intptr_t>(&request), {}});
    // The flag is needed because default columns alone could not be told from a row whose cells
    // are empty.
    if (!request.found) return std::nullopt;
    return request.columns;
}

// Can be posted because the message holds no pointer into the caller's stack. The messages that
// carry a request object must be sent, or the object could be gone before it is filled in.
void FileListAccess::repaint() const { MessageQueue::shared().post(list_, Message{LVM_REDRAWITEMS, 0, 0, {}}); }

void FileListAccess::repaintStatusIcon(int row) const {
    if (row < 0) return;
    MessageQueue::shared().post(list_, Message{LVM_REDRAWSTATUSICON, static_cast<std::uintptr_t>(row), 0, {}});
}
