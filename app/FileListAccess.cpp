#include "app/FileListAccess.h"

#include "app/Messages.h"

using tessaly::ui::Message;
using tessaly::ui::MessageQueue;

FileListEndpoint::FileListEndpoint(FileListModel& model, ChangeCallback changed)
    : model_(model), changed_(std::move(changed)) {}

std::intptr_t FileListEndpoint::handleMessage(const Message& message) {
    const int row = static_cast<int>(message.wParam);
    switch (message.id) {
        case LVM_GETITEMCOUNT:
            return model_.rowCount();
        case LVM_GETITEMTEXT: {
            auto* request = reinterpret_cast<ListTextRequest*>(message.lParam);
            if (!request || !model_.validRow(row)) return 0;
            request->text = model_.text(row, request->column);
            return 1;
        }
        case LVM_SETITEMTEXT:
            if (!model_.setText(row, static_cast<int>(message.lParam), message.text)) return 0;
            if (changed_) changed_(row, false);
            return 1;
        case LVM_SETTASKITEMTEXT: {
            const std::string taskId = std::to_string(message.wParam);
            for (int taskRow = 0; taskRow < model_.rowCount(); ++taskRow) {
                if (trimWhiteSpace(model_.text(taskRow, list_column::kTaskId)) != taskId) continue;
                if (!model_.setText(taskRow, static_cast<int>(message.lParam), message.text)) return 0;
                if (changed_) changed_(taskRow, false);
                return 1;
            }
            return 0;
        }
        case LVM_REDRAWITEMS:
            if (changed_) changed_(-1, false);
            return 1;
        case LVM_REDRAWSTATUSICON:
            if (!model_.validRow(row)) return 0;
            if (changed_) changed_(row, true);
            return 1;
        default:
            return 0;
    }
}

int FileListAccess::rowCount() const {
    return static_cast<int>(MessageQueue::shared().send(list_, Message{LVM_GETITEMCOUNT, 0, 0, {}}));
}

std::string FileListAccess::text(int row, int column) const {
    if (row < 0) return {};
    ListTextRequest request{column, {}};
    MessageQueue::shared().send(list_, Message{LVM_GETITEMTEXT, static_cast<std::uintptr_t>(row),
                                               reinterpret_cast<std::intptr_t>(&request), {}});
    return request.text;
}

bool FileListAccess::setText(int row, int column, const std::string& value) const {
    if (row < 0) return false;
    return MessageQueue::shared().send(list_, Message{LVM_SETITEMTEXT, static_cast<std::uintptr_t>(row), column, value}) != 0;
}

bool FileListAccess::setTextForTask(int taskId, int column, const std::string& value) const {
    if (taskId < 0) return false;
    return MessageQueue::shared().send(list_, Message{LVM_SETTASKITEMTEXT, static_cast<std::uintptr_t>(taskId), column, value}) != 0;
}

void FileListAccess::repaint() const { MessageQueue::shared().post(list_, Message{LVM_REDRAWITEMS, 0, 0, {}}); }

void FileListAccess::repaintStatusIcon(int row) const {
    if (row < 0) return;
    MessageQueue::shared().post(list_, Message{LVM_REDRAWSTATUSICON, static_cast<std::uintptr_t>(row), 0, {}});
}
