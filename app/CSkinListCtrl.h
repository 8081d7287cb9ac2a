#pragma once
// The file list (control 1017 of the main window): one 53-pixel row per PDF file, owner-drawn with the
// remove and PDF icons, the file name and page line, a progress bar, the page range with its status
// icon, the page indicator, the status text and the output-file and reveal icons. Several rows may be
// selected; the list scrolls by wheel and keyboard without visible scroll bars. A right click on a row
// opens the row's context menu.
//
// The rows live in a FileListModel. Other threads reach them only through FileListAccess, whose
// messages this control answers on the user-interface thread.

#include <array>

#include "app/FileListAccess.h"
#include "app/model/FileListModel.h"
#include "app/ListRowLayout.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/Widget.h"

class CDlg_Main;

class CSkinListCtrl : public tessaly::ui::Widget {
public:
    // Context menu commands.
    static constexpr int kCommandDelete = 32780;
    static constexpr int kCommandOpenSource = 32781;
    static constexpr int kCommandOpenSourceFolder = 32790;
    static constexpr int kCommandOpenOutput = 32782;
    static constexpr int kCommandOpenOutputFolder = 32783;
    static constexpr int kAnimationFrames = 7;

    explicit CSkinListCtrl(CDlg_Main& main);

    FileListModel& model() { return model_; }
    const FileListModel& model() const { return model_; }
    // The target FileListAccess sends to.
    tessaly::ui::TargetId messageTarget() const { return endpoint_.targetId(); }

    void repaintRow(int row);
    void repaintStatusIcon(int row);
    // Scrolls so the row is fully visible.
    void ensureVisible(int row);
    int scrollOffset() const { return scroll_; }

    // The row under a point of the list window, or -1 when the point lies below the last row.
    int rowAt(int y) const;
    // A row's rectangle and its status icon's rectangle in list window coordinates (scroll applied).
    tessaly::ui::Rect rowRect(int row) const;
    tessaly::ui::Rect statusIconRect(int row) const;
    RowLayout rowLayout(int row) const;

    // Carries out a context menu command on the row the menu was opened on.
    void onCommand(int command, int row);

private:
    struct IconSet {
        tessaly::ui::Image normal, hover, down, disabled;
    };
    static IconSet loadIcons(const std::string& folder, bool withDisabled);

    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onRelease(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);

    void paintRow(cairo_t* cr, int row);
    const tessaly::ui::Image& iconImage(const IconSet& icons, const tessaly::ui::Rect& where, int row,
                                        bool enabled) const;
    RowIconSizes iconSizes() const;
    void leftPress(int x, int y, unsigned modifiers);
    void rightPress(int x, int y);
    void showContextMenu(int row, int rootX, int rootY);
    // Selects the clicked row (a click below the last row counts as row 0) and tells the main window.
    int clickRow(int y, unsigned modifiers);
    void moveSelection(int row);
    void scrollTo(int offset);
    void setPointer(int x, int y, bool inside);
    int contentHeight() const { return model_.rowCount() * kListRowHeight; }

    CDlg_Main& main_;
    FileListModel model_;
    FileListEndpoint endpoint_;
    tessaly::ui::Font font_;
    tessaly::ui::Image selectedBackground_;
    IconSet remove_, pdf_, doc_, search_;
    tessaly::ui::Image waiting_, success_;
    std::array<tessaly::ui::Image, kAnimationFrames> frames_;
    int scroll_ = 0;     // pixels of content above the window
    int hoverRow_ = -1;  // row under the pointer
    int pointerX_ = -1;  // pointer in list window coordinates
    int pointerY_ = -1;
    bool pressed_ = false;        // left button held down over the list
    int anchorRow_ = -1;          // where a Shift range starts
    int contextRowPending_ = -1;  // row right-clicked; its menu opens when the button is released
};
