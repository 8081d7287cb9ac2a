// The list's rows: selection and focus through insertions and deletions, the "File" lookup, removing
// rows (recording the task ids of rows being converted), and reaching the rows from another thread
// through the list's messages.
#include <gtest/gtest.h>
#include <glib.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/model/BatchState.h"
#include "app/FileListAccess.h"
#include "app/model/ListRemoval.h"
#include "ui/MessageQueue.h"

namespace {

namespace col = list_column;
using tessaly::ui::MessageQueue;

// The task id is stored as text, and the full path is always the name under /docs/, which the
// expected values below rely on.
ListRowColumns rowFor(const std::string& file, const std::string& status, int taskId) {
    ListRowColumns columns;
    columns[col::kFileName] = file;
    columns[col::kFile] = "/docs/" + file;
    columns[col::kStatus] = status;
    columns[col::kTaskId] = std::to_string(taskId);
    return columns;
}

std::vector<std::string> names(const FileListModel& list) {
    std::vector<std::string> result;
    for (int row = 0; row < list.rowCount(); ++row) result.push_back(list.text(row, col::kFileName));
    return result;
}

// Five rows a..e with task ids 1..5, statuses as given.
FileListModel fiveRows(const std::vector<std::string>& statuses) {
    FileListModel list;
    const char* files[] = {"a", "b", "c", "d", "e"};
    // Task ids run one ahead of the row index: row 0 holds task 1, row 4 task 5.
    for (int i = 0; i < 5; ++i) list.insertRow(i, rowFor(files[i], statuses[static_cast<size_t>(i)], i + 1));
    return list;
}

// Asks for the ids in ascending order, so the result is sorted even when the rows were removed
// from the bottom up. A recorded id above upTo would go unnoticed.
std::vector<int> takeAll(RemovedTaskIds& removed, int upTo) {
    std::vector<int> ids;
    for (int id = 1; id <= upTo; ++id)
        if (removed.take(id)) ids.push_back(id);
    return ids;
}

TEST(FileListModel, FocusFollowsItsRowThroughInsertionsAndDeletions) {
    FileListModel list = fiveRows({"Ready!", "Ready!", "Ready!", "Ready!", "Ready!"});
    list.setFocusedRow(2);  // "c"
    list.insertRow(0, rowFor("z", "Ready!", 6));
    EXPECT_EQ(list.text(list.focusedRow(), col::kFileName), "c");
    // The insertion moved "c" from index 2 to 3; deleting index 1 moves it back to 2. Focus has to
    // follow both shifts.
    list.deleteRow(1);  // "a"
    EXPECT_EQ(list.text(list.focusedRow(), col::kFileName), "c");
    // Deleting the focused row itself hands the focus to no neighbour: it becomes -1.
    list.deleteRow(list.focusedRow());
    EXPECT_EQ(list.focusedRow(), -1);
    // Four rows are left (z, b, d, e), so the requested index 99 becomes 4.
    const int at = list.insertRow(99, rowFor("end", "Ready!", 7));
    EXPECT_EQ(at, list.rowCount() - 1);  // clamped to the end
}

TEST(FileListModel, CellsOutsideTheListReadEmptyAndRefuseWrites) {
    FileListModel list = fiveRows({"Ready!", "Ready!", "Ready!", "Ready!", "Ready!"});
    // Row 5 is one past the last of the five rows, and kCount is no cell's column; each must be
    // rejected without the other being wrong.
    EXPECT_EQ(list.text(5, col::kFileName), "");
    EXPECT_EQ(list.text(0, col::kCount), "");
    EXPECT_FALSE(list.setText(-1, col::kStatus, "x"));
    EXPECT_FALSE(list.setText(0, col::kCount, "x"));
    EXPECT_TRUE(list.setText(4, col::kStatus, "Converting"));
    EXPECT_EQ(list.text(4, col::kStatus), "Converting");
}

TEST(FileListModel, FindFileComparesTheTrimmedFileColumnExactly) {
    FileListModel list;
    list.insertRow(0, rowFor("a.pdf", "Ready!", 1));
    // Only the stored cell is trimmed, not the path searched for: the last lookup fails because of
    // its leading blank, the one before it because of its capital A.
    list.setText(0, col::kFile, " /docs/a.pdf\n");
    EXPECT_EQ(list.findFile("/docs/a.pdf"), 0);
    EXPECT_EQ(list.findFile("/docs/A.pdf"), -1);
    EXPECT_EQ(list.findFile(" /docs/a.pdf"), -1);
}

TEST(ListRemoval, OnlyARowBeingConvertedRecordsItsTaskId) {
    FileListModel list = fiveRows({"Ready!", "Converting", "Success!", "converting", "Converting "});
    RemovedTaskIds removed;
    // From the bottom up, so that a removal does not shift the rows still to be visited. Statuses
    // that differ in case or by a trailing blank must not count as converting.
    for (int row = 4; row >= 0; --row) ASSERT_TRUE(removeListRow(list, row, removed));
    EXPECT_EQ(takeAll(removed, 5), std::vector<int>{2});  // exactly "Converting"
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(removeListRow(list, 0, removed));
}

TEST(ListRemoval, RemovingTheSelectionKeepsTheOthersInOrderAndSelectsTheLast) {
    FileListModel list = fiveRows({"Ready!", "Converting", "Ready!", "Converting", "Ready!"});
    list.setSelected(0, true);
    list.setSelected(1, true);  // two neighbours: the second moves up into the first's index
    list.setSelected(3, true);
    RemovedTaskIds removed;
    // Rows a, b and d go, leaving c and e. The result, 1, is the index of the row selected and
    // focused afterwards. Of the removed rows, b and d were converting, hence tasks 2 and 4 below.
    EXPECT_EQ(removeSelectedListRows(list, removed), 1);
    EXPECT_EQ(names(list), (std::vector<std::string>{"c", "e"}));
    EXPECT_FALSE(list.isSelected(0));
    EXPECT_TRUE(list.isSelected(1));
    EXPECT_EQ(list.focusedRow(), 1);
    EXPECT_EQ(takeAll(removed, 5), (std::vector<int>{2, 4}));

    // Row 1 is still selected from the call before, so now both rows are; with no row left to
    // select the result is -1.
    list.setSelected(0, true);
    EXPECT_EQ(removeSelectedListRows(list, removed), -1);
    EXPECT_TRUE(list.empty());
}

TEST(ListRemoval, CleaningAllRecordsEveryConvertingRow) {
    FileListModel list = fiveRows({"Converting", "Ready!", "Success!", "Converting", "Ready!"});
    RemovedTaskIds removed;
    removeAllListRows(list, removed);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(takeAll(removed, 5), (std::vector<int>{1, 4}));
}

// Runs the GLib main loop of this (user-interface) thread until the future is ready.
template <class T>
T pumpFor(std::future<T>& result) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The worker's list calls are answered by this thread's main loop, so waiting in get() right
    // away would leave both threads blocked. A zero timeout only polls.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > deadline) ADD_FAILURE() << "the worker did not finish";
        // FALSE makes the iteration return at once when nothing is due; the short sleep then keeps
        // the loop from spinning.
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The future is ready here, so get() does not block; it rethrows an exception the worker ended
    // with.
    return result.get();
}

// The message queue is one shared object, so each test restarts it and binds it to the thread that
// runs the test, the same one that pumps the main loop.
class FileListAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageQueue::shared().restart();
        MessageQueue::shared().bindToCurrentThread();
    }
    // The test's own list and endpoint are already destroyed at this point. Events still pending
    // are dispatched now, so that they do not run in the middle of the next test.
    void TearDown() override {
        while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    }
};

TEST_F(FileListAccessTest, AWorkerThreadReadsAndWritesCellsThroughTheList) {
    FileListModel list = fiveRows({"Ready!", "Ready!", "Ready!", "Ready!", "Ready!"});
    std::vector<std::pair<int, bool>> changes;
    std::vector<std::thread::id> changedOn;
    // The callback fills both vectors without a lock, which is sound only because it runs on this
    // thread; the last check of the test confirms that.
    FileListEndpoint endpoint(list, [&](int row, bool iconOnly) {
        changes.emplace_back(row, iconOnly);
        changedOn.push_back(std::this_thread::get_id());
    });
    const FileListAccess access(endpoint.targetId());

    struct Seen {
        int count;
        std::string file, missing;
        bool wrote, refused;
    };
    std::future<Seen> worker = std::async(std::launch::async, [&] {
        Seen seen{};
        seen.count = access.rowCount();
        seen.file = access.text(2, col::kFile);
        seen.missing = access.text(7, col::kFile);
        seen.wrote = access.setText(2, col::kIndicator, "3/10");
        // Row 9 does not exist: the write must report failure and must not add an entry to
        // `changes`.
        seen.refused = !access.setText(9, col::kIndicator, "1/1");
        access.repaintStatusIcon(2);
        access.repaint();
        return seen;
    });
    const Seen seen = pumpFor(worker);
    // The worker can finish before its repaint requests are dispatched, so the loop runs on until
    // all three changes are in, or stops when nothing is pending.
    while (changes.size() < 3 && g_main_context_iteration(nullptr, FALSE)) {}

    EXPECT_EQ(seen.count, 5);
    EXPECT_EQ(seen.file, "/docs/c");
    EXPECT_EQ(seen.missing, "");
    EXPECT_TRUE(seen.wrote);
    EXPECT_TRUE(seen.refused);
    EXPECT_EQ(list.text(2, col::kIndicator), "3/10");
    // In the order the worker caused them: the cell write, the icon repaint, and the repaint of
    // the whole list, which names no row and arrives as -1.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{2, false}, {2, true}, {-1, false}}));
    for (const auto& thread : changedOn) EXPECT_EQ(thread, std::this_thread::get_id());  // all on the UI thread
}

// The worker names the row it converts by task id: after rows above it (or the row itself) went
// away, its writes land in its own row or nowhere, never in the row that moved into its place.
TEST_F(FileListAccessTest, WritesByTaskIdFollowTheRowOrLandNowhere) {
    FileListModel list = fiveRows({"Ready!", "Ready!", "Converting", "Ready!", "Ready!"});
    // No change callback is given, so the successful write below must also work with nobody to
    // notify.
    FileListEndpoint endpoint(list, {});
    const FileListAccess access(endpoint.targetId());
    list.deleteRow(0);  // task 3 now stands at index 1

    std::future<std::pair<bool, bool>> worker = std::async(std::launch::async, [&] {
        // Task 3 started at index 2. A write by that old index would now hit task 4, whose status
        // must stay "Ready!".
        const bool moved = access.setTextForTask(3, col::kStatus, "Success!");
        // Task 1 was the deleted row, so this write must find no row and return false.
        return std::make_pair(moved, access.setTextForTask(1, col::kStatus, "Success!"));
    });
    const auto [wroteMoved, wroteRemoved] = pumpFor(worker);

    EXPECT_TRUE(wroteMoved);
    EXPECT_FALSE(wroteRemoved);
    std::vector<std::string> statuses;
    for (int row = 0; row < list.rowCount(); ++row) statuses.push_back(list.text(row, col::kStatus));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Ready!", "Success!", "Ready!", "Ready!"}));
}

// Only the endpoint's id outlives the inner block. Calls through it must come back with empty
// answers instead of waiting for a reply or touching the destroyed list.
TEST_F(FileListAccessTest, AListThatIsGoneAnswersNothing) {
    tessaly::ui::TargetId gone;
    {
        FileListModel list;
        FileListEndpoint endpoint(list, {});
        gone = endpoint.targetId();
    }
    const FileListAccess access(gone);
    std::future<int> worker = std::async(std::launch::async, [&] {
        // Folds three answers into one number: the row count, 1 for an accepted write and the
        // length of the text read. An empty answer to each gives 0.
        return access.rowCount() + (access.setText(0, col::kStatus, "x") ? 1 : 0) +
               static_cast<int>(access.text(0, 0).size());
    });
    EXPECT_EQ(pumpFor(worker), 0);
}

}  // namespace
