#pragma once
// The rows of the file list: thirteen text columns per row plus the selection, as a plain class with no
// window-system dependency. The list control owns one and paints it; the batch worker reads and writes
// it from its own thread only through the list control's messages (FileListAccess), so every call here
// happens on the user-interface thread.
//
// Texts are UTF-8, except the two path columns "File" and "File_specialChar", which hold the path bytes
// exactly as the file system names the file.

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Column indexes of a row.
namespace list_column {
constexpr int kFileName = 0;          // file name as shown
constexpr int kFileSize = 1;          // "0.5 KB", "3.0 MB"
constexpr int kPageCount = 2;         // decimal
constexpr int kPageRange = 3;         // what the worker converts: "All Pages", a range or "Error Page!"
constexpr int kIndicator = 4;         // "page/count" while converting
constexpr int kFormat = 5;            // output format key
constexpr int kStatus = 6;            // "Ready!", "Converting", "Success!", "Failed!"
constexpr int kFile = 7;              // path that is converted
constexpr int kFileDst = 8;           // path of the converted file
constexpr int kPassword = 9;          // password typed when the file was added
constexpr int kPageRangeLegal = 10;   // the range exactly as typed
constexpr int kTaskId = 11;           // decimal, unique per run
constexpr int kFileSpecialChar = 12;  // the path the user chose
constexpr int kCount = 13;
}  // namespace list_column

// The columns' names and widths in pixels; a column of width 0 is never shown.
constexpr std::array<const char*, list_column::kCount> kListColumnNames = {
    "FileName", "FileSize", "PageCount", "PageRange",      "Indicator", "Format",          "Status",
    "File",     "File_dst", "pwd",       "pagerangelegal", "taskid",    "File_specialChar"};
constexpr std::array<int, list_column::kCount> kListColumnWidths = {290, 0, 0, 70, 35, 0, 139, 0, 0, 0, 0, 0, 0};

// Texts the rows carry.
namespace row_text {
constexpr std::string_view kReady = "Ready!";
constexpr std::string_view kConverting = "Converting";
constexpr std::string_view kSuccess = "Success!";
// The document did not open or its package could not be written.
constexpr std::string_view kFailed = "Failed!";
constexpr std::string_view kAllPages = "All Pages";
constexpr std::string_view kErrorPage = "Error Page!";
// The key of the one output format the option panel offers.
constexpr std::string_view kFormatKey = "xlsx";
}  // namespace row_text

using ListRowColumns = std::array<std::string, list_column::kCount>;

class FileListModel {
public:
    int rowCount() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    // The column's text; "" for a row or column that does not exist.
    const std::string& text(int row, int column) const;
    // False when the row or column does not exist.
    bool setText(int row, int column, std::string value);
    const ListRowColumns& columns(int row) const { return rows_[static_cast<size_t>(row)].columns; }

    // Inserts a row (unselected) at the index, clamped to the end. Returns the row's index.
    int insertRow(int index, ListRowColumns columns);
    bool deleteRow(int row);
    void deleteAll();

    // The first row whose "File" column, trimmed of surrounding white space, is exactly `path`; -1 if none.
    int findFile(const std::string& path) const;

    // Selection (several rows may be selected) and the focused row (-1: none).
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    void selectOnly(int row);
    void clearSelection();
    int firstSelected() const;
    int selectedCount() const;
    int focusedRow() const { return focused_; }
    void setFocusedRow(int row) { focused_ = validRow(row) ? row : -1; }

private:
    struct Row {
        ListRowColumns columns;
        bool selected = false;
    };
    std::vector<Row> rows_;
    int focused_ = -1;
};

// The text without leading and trailing white space (space, tab, CR, LF, vertical tab, form feed).
std::string trimWhiteSpace(std::string_view text);
