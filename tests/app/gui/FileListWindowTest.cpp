// The file list on the virtual display: files named on the command line become rows, the selected
// row's first page appears in the preview with its name and page line, a row goes by its remove icon,
// "Clean All" brings back the empty-list panel, the range box writes the row's page range (with
// "Error Page!" for a range the document cannot have), and an encrypted file is unlocked through the
// password dialog.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TessalyFixture.h"
#include "tests/fixtures/PdfBuilder.h"

namespace tessaly::testing {
namespace {

// List geometry: the list starts at (1, 48); rows are 53 pixels high.
constexpr int kListLeft = 1;
constexpr int kRowHeight = 53;
int rowTop(int row) { return kCaptionHeight + row * kRowHeight; }
// A point of a row that only the row's background covers (below the texts of the page range cell).
int backgroundX() { return kListLeft + 300; }
int backgroundY(int row) { return rowTop(row) + 45; }
constexpr unsigned kSelectedRow = 0xE8F3FE;  // the selected-row image's fill
constexpr unsigned kWhite = 0xFFFFFF;
// The PDF icon of a row (at 5 + 16 + 2 in the row, 28 pixels wide).
int pdfIconX() { return kListLeft + 5 + 16 + 2 + 14; }
// The remove icon's centre.
int removeIconX() { return kListLeft + 5 + 8; }
// The file name, to click a row without hitting an icon.
int nameX() { return kListLeft + 120; }
// Centre of the preview picture: both test pages (200 x 100 and 100 x 200) cover it.
constexpr int kPreviewX = kOptionLeft + 14 + 221 / 2;
constexpr int kPreviewY = kCaptionHeight + 30 + 148 / 2;
// The preview frame's fill beside the picture, and the option panel's preview texts.
constexpr int kFrameX = kOptionLeft + 30;
constexpr int kFrameY = kCaptionHeight + 40;
constexpr WindowGeometry kPreviewTexts{kOptionLeft + 14, kCaptionHeight + 182, 221, 33};
// The page-range controls of the option panel.
constexpr int kRangeBoxX = kOptionLeft + 14 + 110;
constexpr int kRangeBoxY = kCaptionHeight + 348 + 12;
constexpr int kAllPagesX = kOptionLeft + 14 + 8 - 4;  // inside the option circle, off its centre dot
constexpr int kCustomX = kOptionLeft + 14 + 110 + 8 - 4;
constexpr int kChecksY = kCaptionHeight + 326 + 9;
constexpr unsigned kCheckedBlue = 0x2678CE;
// Time for the last typed keys and repaints to arrive before a region is taken as settled.
constexpr Milliseconds kSettle{300};

// The status bar's buttons sit left to right at their images' widths: link (30), add, remove, clean all.
int statusButtonWidth(const std::string& folder) {
    // The images the build drew into its data folder, which the program under test reads.
    const std::string png = std::string(TESSALY_BUILD_DIR) + "/share/tessaly/Res/Status/" + folder + "/normal.png";
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    const int width =
        cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? cairo_image_surface_get_width(surface) : 0;
    cairo_surface_destroy(surface);
    return width;
}
int cleanAllX() {
    constexpr int kFirst = 10, kLink = 30, kGap = 8;
    return kFirst + kLink + kGap + statusButtonWidth("AddFiles") + kGap + statusButtonWidth("Remove") + kGap +
           statusButtonWidth("CleanAll") / 2;
}

std::string pagesPdf(const TempFolder& temp, const std::string& name, int pages, double width, double height,
                     const std::string& rgb) {
    PdfBuilder builder;
    for (int page = 0; page < pages; ++page)
        builder.addPage(rgb + " rg 0 0 " + std::to_string(width) + " " + std::to_string(height) + " re f", width,
                        height);
    const std::string path = temp.file(name);
    EXPECT_TRUE(builder.writeTo(path));
    return path;
}

class FileListWindow : public TessalyWindow {
protected:
    bool waitForRegionChange(unsigned long window, const WindowGeometry& area, const std::vector<unsigned>& before) {
        return waitUntil([&] { return windowRegion(window, area) != before; }, kActionTimeout);
    }
    bool waitForRegion(unsigned long window, const WindowGeometry& area, const std::vector<unsigned>& expected) {
        return waitUntil([&] { return windowRegion(window, area) == expected; }, kActionTimeout);
    }
    void typeIntoFocus(const std::string& text) {
        runTool({"xdotool", "key", "ctrl+a"});
        runTool({"xdotool", "type", "--delay", "20", text});
    }
};

TEST_F(FileListWindow, RowsPreviewRemovalAndCleanAll) {
    const std::string first = pagesPdf(temp_, "first.pdf", 2, 200, 100, "1 0 0");    // red, landscape
    const std::string second = pagesPdf(temp_, "second.pdf", 1, 100, 200, "0 0 1");  // blue, portrait
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {first, second}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);

    // Two rows, the last one selected and previewed.
    ASSERT_TRUE(waitForPixel(window, backgroundX(), backgroundY(1), kSelectedRow)) << "the second row is not selected";
    ASSERT_TRUE(waitForPixel(window, kPreviewX, kPreviewY, 0x0000FF)) << "the second file's page is not previewed";
    keepScreenshot(window, "file-list-two-rows.png");
    EXPECT_EQ(windowPixel(window, backgroundX(), backgroundY(0)), kWhite);
    EXPECT_NE(windowPixel(window, pdfIconX(), rowTop(0) + 26), kWhite);  // row icons are drawn
    EXPECT_NE(windowPixel(window, pdfIconX(), rowTop(1) + 26), kWhite);
    EXPECT_EQ(windowPixel(window, pdfIconX(), rowTop(2) + 26), kWhite);  // no third row
    EXPECT_EQ(windowPixel(window, kFrameX, kFrameY), 0xF5F5F5u);         // the frame of a preview
    const std::vector<unsigned> secondTexts = windowRegion(window, kPreviewTexts);

    // Selecting the first row previews its page and shows its name and page line.
    clickInWindow(window, nameX(), rowTop(0) + 15);
    ASSERT_TRUE(waitForPixel(window, kPreviewX, kPreviewY, 0xFF0000)) << "selecting the first row did not preview it";
    EXPECT_TRUE(waitForPixel(window, backgroundX(), backgroundY(0), kSelectedRow));
    EXPECT_EQ(windowPixel(window, backgroundX(), backgroundY(1)), kWhite);
    ASSERT_TRUE(waitForRegionChange(window, kPreviewTexts, secondTexts)) << "the preview texts did not change";
    const std::vector<unsigned> firstTexts = windowRegion(window, kPreviewTexts);
    clickInWindow(window, nameX(), rowTop(1) + 15);
    EXPECT_TRUE(waitForRegion(window, kPreviewTexts, secondTexts)) << "the second row's texts did not come back";
    // A click below the last row counts as a click on the first.
    clickInWindow(window, nameX(), rowTop(5));
    EXPECT_TRUE(waitForRegion(window, kPreviewTexts, firstTexts)) << "a click below the rows did not select the first";
    EXPECT_TRUE(waitForPixel(window, backgroundX(), backgroundY(0), kSelectedRow));
    keepScreenshot(window, "file-list-first-selected.png");

    // The remove icon takes the first row away; the click then selects the row now in its place.
    clickInWindow(window, removeIconX(), rowTop(0) + 26);
    ASSERT_TRUE(waitForPixel(window, pdfIconX(), rowTop(1) + 26, kWhite)) << "the row was not removed";
    EXPECT_TRUE(waitForPixel(window, kPreviewX, kPreviewY, 0x0000FF));
    EXPECT_TRUE(waitForRegion(window, kPreviewTexts, secondTexts));
    keepScreenshot(window, "file-list-after-remove.png");

    // "Clean All" empties the list: the empty-list panel with its picture returns, the preview goes.
    clickInWindow(window, cleanAllX(), kStatusMiddle);
    ASSERT_TRUE(waitForPixel(window, kFrameX, kFrameY, 0xE3E3E3)) << "the preview was not cleared";
    // The empty-list panel's document picture carries a red band where the list had only white.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto band = windowPixel(window, 229, 243);
            return band && (*band >> 16) > 0xB0 && ((*band >> 8) & 0xFF) < 0x80;
        },
        kActionTimeout))
        << "the empty-list panel did not return";
    EXPECT_EQ(windowPixel(window, kOptionLeft + 5, kCaptionHeight + 250), 0xF0F0F0u);
    keepScreenshot(window, "file-list-clean-all.png");
    EXPECT_TRUE(tessaly.running());
}

TEST_F(FileListWindow, TheContextMenuDeletesItsRowOnlyWhenChosen) {
    ChildProcess tessaly;
    ASSERT_TRUE(start(
        tessaly, {pagesPdf(temp_, "a.pdf", 1, 200, 100, "1 0 0"), pagesPdf(temp_, "b.pdf", 1, 200, 100, "0 0 1")}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForPixel(window, backgroundX(), backgroundY(1), kSelectedRow));

    // A right click selects the row and opens the menu where the pointer is; releasing the button
    // there chooses nothing.
    const int x = nameX(), y = rowTop(0) + 15;
    clickInWindow(window, x, y);  // move there first, so the press below does not drag
    runTool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y), "click",
             "3"});
    constexpr unsigned kMenuStrip = 0xF3F4F5;  // the menu's icon strip
    const auto at = windowGeometry(window);
    ASSERT_TRUE(at);
    const bool opened =
        waitUntil([&] { return screenPixel(at->x + x + 3, at->y + y + 5) == kMenuStrip; }, kActionTimeout);
    keepScreenshot(rootWindow(), "file-list-context-menu.png");
    ASSERT_TRUE(opened) << "the context menu did not open";
    EXPECT_TRUE(waitForPixel(window, kListLeft + 520, backgroundY(0), kSelectedRow));  // right of the menu
    std::this_thread::sleep_for(kSettle);
    EXPECT_NE(windowPixel(window, pdfIconX(), rowTop(1) + 26), kWhite) << "releasing the button deleted a row";

    // "Delete", the menu's first row, removes the row the menu belongs to.
    clickInWindow(window, x + 60, y + 13);
    ASSERT_TRUE(waitForPixel(window, pdfIconX(), rowTop(1) + 26, kWhite)) << "Delete did not remove the row";

    // Removing the last row brings back the empty-list panel and disables the row controls.
    clickInWindow(window, removeIconX(), rowTop(0) + 26);
    ASSERT_TRUE(waitForPixel(window, kFrameX, kFrameY, 0xE3E3E3)) << "the preview was not cleared";
    EXPECT_TRUE(waitForPixel(window, pdfIconX(), rowTop(0) + 26, kWhite));
    clickInWindow(window, kFullWidth - kToggleFromRight, kStatusMiddle);
    EXPECT_FALSE(waitUntil([&] { return windowGeometry(window)->width != kFullWidth; }, Milliseconds{1500}))
        << "the option-panel toggle is still enabled";
    EXPECT_TRUE(tessaly.running());
}

TEST_F(FileListWindow, TheRangeBoxWritesTheRowsPageRange) {
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {pagesPdf(temp_, "two-pages.pdf", 2, 200, 100, "1 0 0")}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForPixel(window, backgroundX(), backgroundY(0), kSelectedRow));
    ASSERT_TRUE(waitForPixel(window, kAllPagesX, kChecksY, kCheckedBlue));

    // The page range cell of the row (its text, 8 pixels below the row's top).
    const WindowGeometry cell{kListLeft + 295, rowTop(0) + 6, 64, 18};
    const std::vector<unsigned> allPages = windowRegion(window, cell);

    // Focusing the range box turns "Custom" on and shows the box's text in the row.
    clickInWindow(window, kRangeBoxX, kRangeBoxY);
    ASSERT_TRUE(waitForPixel(window, kCustomX, kChecksY, kCheckedBlue)) << "\"Custom\" did not turn on";
    EXPECT_EQ(windowPixel(window, kAllPagesX, kChecksY), kWhite);
    ASSERT_TRUE(waitForRegionChange(window, cell, allPages));
    std::this_thread::sleep_for(kSettle);
    const std::vector<unsigned> one = windowRegion(window, cell);

    // Typing shows the text in the row at once; page 20 of a two-page file shows "Error Page!" once
    // the box loses the focus.
    typeIntoFocus("20");
    ASSERT_TRUE(waitForRegionChange(window, cell, one));
    std::this_thread::sleep_for(kSettle);
    const std::vector<unsigned> typed = windowRegion(window, cell);
    clickInWindow(window, nameX(), rowTop(0) + 15);
    ASSERT_TRUE(waitForRegionChange(window, cell, typed)) << "leaving the box did not check the range";
    std::this_thread::sleep_for(kSettle);
    const std::vector<unsigned> errorPage = windowRegion(window, cell);
    EXPECT_NE(errorPage, allPages);
    keepScreenshot(window, "file-list-error-page.png");

    // "All Pages" puts the row back exactly as it was.
    clickInWindow(window, kAllPagesX, kChecksY);
    ASSERT_TRUE(waitForRegion(window, cell, allPages)) << "\"All Pages\" did not restore the row's range";

    // The same bad range again gives the same "Error Page!"; a good one shows something else.
    clickInWindow(window, kRangeBoxX, kRangeBoxY);
    typeIntoFocus("20");
    clickInWindow(window, nameX(), rowTop(0) + 15);
    EXPECT_TRUE(waitForRegion(window, cell, errorPage)) << "the bad range did not show the same error";
    clickInWindow(window, kRangeBoxX, kRangeBoxY);
    typeIntoFocus("1-2");
    clickInWindow(window, nameX(), rowTop(0) + 15);
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::vector<unsigned> now = windowRegion(window, cell);
            return now != errorPage && now != allPages;
        },
        kActionTimeout));
    // Selecting the row again keeps "Custom" on for its typed range.
    EXPECT_TRUE(waitForPixel(window, kCustomX, kChecksY, kCheckedBlue));
}

TEST_F(FileListWindow, AnEncryptedFileIsAddedThroughThePasswordDialog) {
    const std::string plain = pagesPdf(temp_, "plain.pdf", 3, 100, 200, "0 0 1");
    const std::string locked = temp_.file("locked.pdf");
    ASSERT_EQ(runCommand("qpdf --encrypt user-secret owner-secret 256 -- '" + plain + "' '" + locked + "'"), 0);
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {locked}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);

    // The dialog unrolls to its picture's full height (248 pixels) under the caption bar.
    std::vector<unsigned long> dialogs;
    ASSERT_TRUE(waitUntil([&] { return !(dialogs = findVisibleWindows("Password")).empty(); }, kStartTimeout));
    ASSERT_TRUE(waitUntil([&] { return windowGeometry(dialogs[0])->height == 248; }, kActionTimeout));
    const auto main = windowGeometry(window);
    const auto dialog = windowGeometry(dialogs[0]);
    EXPECT_EQ(dialog->y, main->y + kCaptionHeight);
    EXPECT_EQ(dialog->x, main->x + (kFullWidth - dialog->width) / 2);
    constexpr int kBoxX = 195 + 115, kBoxY = 127 + 11, kFinishX = 350 + 55, kFinishY = 206 + 13;
    // "Finish" is enabled by a 100 ms timer once the box holds text, so on a loaded machine the
    // first click can come too early: click again until the expected outcome shows.
    const auto pressFinishUntil = [&](const std::function<bool()>& outcome) {
        return waitUntil(
            [&] {
                clickInWindow(dialogs[0], kFinishX, kFinishY);
                return waitUntil(outcome, Milliseconds{1500});
            },
            kActionTimeout);
    };

    // A wrong password shows the message and keeps the dialog.
    clickInWindow(dialogs[0], kBoxX, kBoxY);
    typeIntoFocus("wrong");
    std::vector<unsigned long> messages;
    const bool refused = pressFinishUntil([&] { return !(messages = findVisibleWindows("error")).empty(); });
    keepScreenshot(rootWindow(), "password-dialog.png");
    ASSERT_TRUE(refused) << "no message for the wrong password";
    // Its only button (OK) spans the bottom of the box.
    const auto box = windowGeometry(messages[0]);
    ASSERT_TRUE(box);
    clickInWindow(messages[0], box->width / 2, box->height - 16);
    ASSERT_TRUE(waitUntil([&] { return findVisibleWindows("error").empty(); }, kActionTimeout));
    EXPECT_FALSE(findVisibleWindows("Password").empty());

    // The right one adds the row, and the preview opens the document with it.
    clickInWindow(dialogs[0], kBoxX, kBoxY);
    typeIntoFocus("user-secret");
    ASSERT_TRUE(pressFinishUntil([&] { return findVisibleWindows("Password").empty(); }));
    EXPECT_TRUE(waitForPixel(window, backgroundX(), backgroundY(0), kSelectedRow));
    EXPECT_TRUE(waitForPixel(window, kPreviewX, kPreviewY, 0x0000FF)) << "the encrypted file was not previewed";
    EXPECT_NE(readText(logFile()).find("Added " + locked + " as task 1"), std::string::npos);
    keepScreenshot(window, "encrypted-file-listed.png");
}

}  // namespace
}  // namespace tessaly::testing
