/*
 * Draws the list rows itself, scrolls them by a pixel offset and turns mouse and keyboard input
 * into selection changes and requests to the main window. Static GTK handlers recover the object
 * from the user data pointer and pass the event to member methods. Painting and hit testing share
 * rowLayout, which applies scroll_, so an icon is hit where it is drawn. hoverRow_, the pointer
 * position and pressed_ choose the icon pictures, while anchorRow_ and contextRowPending_ carry a
 * click over to a later event. Row data lives in model_; endpoint_ asks for repaints through a
 * callback.
 */
#include "app/CSkinListCtrl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "app/CDlg_Main.h"
#include "app/Messages.h"
#include "app/Skin.h"
#include "app/model/ListRowText.h"
#include "ui/PopupMenu.h"
#include "ui/TopWindow.h"

using namespace tessaly::ui;

namespace {

constexpr int kListPointTenths = 80;  // the list's 8-point font
constexpr int kSelectedEdge = 2;      // unscaled edge of the selected-row image
constexpr int kMenuEdge = 2;          // unscaled edge of the context menu images
constexpr int kWheelRows = 3;         // rows scrolled per wheel notch
constexpr double kBarCorner = 4;      // the progress bar's 8 x 8 corners
constexpr Color kNameColor{0, 0, 0};
constexpr Color kBarFrame{200, 200, 200};
constexpr Color kBarTrack{182, 225, 254};
constexpr Color kBarFill{233, 148, 0};

std::string lowerCase(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void roundedBar(cairo_t* cr, double x, double y, double w, double h) {
    // The radius shrinks with small bars so that opposite corners cannot overlap: a fill 6 pixels
    // wide and 8 high gets radius 3 instead of 4.
    const double r = std::min({kBarCorner, w / 2, h / 2});
    // Starts a fresh subpath, as cairo_arc would otherwise draw a line from the current point to
    // the first corner. The arcs are joined by straight lines that cairo adds itself.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
    cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, Color color) { cairo_set_source_rgb(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0); }

}  // namespace

CSkinListCtrl::IconSet CSkinListCtrl::loadIcons(const std::string& folder, bool withDisabled) {
    // Without a disabled picture the set holds an empty Image there, which iconImage replaces with
    // the normal one.
    return {Image::load(folder + "normal.png"), Image::load(folder + "hover.png"), Image::load(folder + "down.png"),
            withDisabled ? Image::load(folder + "disable.png") : Image()};
}

CSkinListCtrl::CSkinListCtrl(CDlg_Main& main)
    : Widget(gtk_drawing_area_new()),
      main_(main),
      endpoint_(model_,
                [this](int row, bool statusIconOnly) {
                    // A negative row stands for the whole list. For a single row, a change of the
                    // status icon alone repaints just that icon's rectangle.
                    if (row < 0)
                        invalidate();
                    else if (statusIconOnly)
                        repaintStatusIcon(row);
                    else
                        repaintRow(row);
                }),
      font_{main.FaceName, kListPointTenths} {
    const std::string folder = main.res("ListCtrl/");
    selectedBackground_ = Image::load(folder + "bk/item_bg_selected.png");
    remove_ = loadIcons(folder + "remove/", false);
    pdf_ = loadIcons(folder + "pdf/", false);
    doc_ = loadIcons(folder + "doc/", true);
    search_ = loadIcons(folder + "search/", true);
    waiting_ = Image::load(folder + "status/waiting.png");
    success_ = Image::load(folder + "status/success.png");
    for (int frame = 0; frame < kAnimationFrames; ++frame)
        frames_[static_cast<size_t>(frame)] = Image::load(folder + "status/" + std::to_string(frame + 1) + ".png");

    gtk_widget_set_size_request(gtk(), kListSize.width, kListSize.height);
    // A drawing area does not take the keyboard focus by default, and without it onKey would get
    // no key presses.
    gtk_widget_set_can_focus(gtk(), TRUE);
    // A drawing area receives only the events it asks for, so a new handler below may need its
    // mask added here. With the smooth mask set, devices can report fractional scroll steps, which
    // onScroll handles separately.
    gtk_widget_add_events(gtk(), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK | GDK_SCROLL_MASK |
                                     GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK);
    g_signal_connect(gtk(), "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(gtk(), "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(gtk(), "enter-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(gtk(), "leave-notify-event", G_CALLBACK(onCrossing), this);
    g_signal_connect(gtk(), "button-press-event", G_CALLBACK(onPress), this);
    g_signal_connect(gtk(), "button-release-event", G_CALLBACK(onRelease), this);
    g_signal_connect(gtk(), "scroll-event", G_CALLBACK(onScroll), this);
    g_signal_connect(gtk(), "key-press-event", G_CALLBACK(onKey), this);
}

RowIconSizes CSkinListCtrl::iconSizes() const {
    return {remove_.normal.size(), pdf_.normal.size(), doc_.normal.size(), search_.normal.size(), waiting_.size()};
}

Rect CSkinListCtrl::rowRect(int row) const {
    // Content position minus scroll offset: with 53-pixel rows, row 3 at offset 100 starts at 159
    // - 100 = 59. Rows above the window get a negative top.
    return {0, row * kListRowHeight - scroll_, kListSize.width, kListRowHeight};
}

RowLayout CSkinListCtrl::rowLayout(int row) const { return layoutListRow(row * kListRowHeight - scroll_, iconSizes()); }

Rect CSkinListCtrl::statusIconRect(int row) const { return rowLayout(row).statusIcon; }

int CSkinListCtrl::rowAt(int y) const {
    // Tested first because integer division rounds toward zero: y = -10 at offset 0 would
    // otherwise give row 0. It also turns the -1 stored for an absent pointer into "no row".
    if (y < 0) return -1;
    const int row = (y + scroll_) / kListRowHeight;
    return model_.validRow(row) ? row : -1;
}

void CSkinListCtrl::repaintRow(int row) {
    // The check lets callers pass -1, as setPointer does when no row is under the pointer.
    if (model_.validRow(row)) invalidate(rowRect(row));
}

void CSkinListCtrl::repaintStatusIcon(int row) {
    if (model_.validRow(row)) invalidate(statusIconRect(row));
}

void CSkinListCtrl::scrollTo(int offset) {
    // The largest offset puts the last row on the bottom edge: 20 rows make 1060 pixels, so a list
    // 400 pixels high would scroll from 0 to 660. Content shorter than the list gives a limit of
    // 0.
    const int limit = std::max(0, contentHeight() - kListSize.height);
    const int clamped = std::clamp(offset, 0, limit);
    // An unchanged offset causes no repaint, so a caller that changed something else must
    // invalidate by itself.
    if (clamped == scroll_) return;
    scroll_ = clamped;
    // The rows move under a pointer that stands still, so the hovered row has to be looked up
    // again with the new offset.
    hoverRow_ = rowAt(pointerY_);
    invalidate();
}

void CSkinListCtrl::ensureVisible(int row) {
    if (!model_.validRow(row)) {
        scrollTo(scroll_);  // keeps the offset within the (possibly shorter) content
        return;
    }
    // Scrolls by the least amount needed: a row above the window goes to the top edge, one below
    // it to the bottom edge. In a list 400 pixels high, row 9 spans 477 to 530, so offset 0
    // becomes 130. A row already in full view only has the offset clamped again.
    const int top = row * kListRowHeight;
    if (top < scroll_)
        scrollTo(top);
    else if (top + kListRowHeight > scroll_ + kListSize.height)
        scrollTo(top + kListRowHeight - kListSize.height);
    else
        scrollTo(scroll_);
}

// Picks the picture by priority: disabled first, then pressed or hovered while the pointer is
// inside the icon's rectangle, then normal. A picture that is empty falls back to normal. The
// result refers to an image inside icons, so the set must outlive its use.
const Image& CSkinListCtrl::iconImage(const IconSet& icons, const Rect& where, int row, bool enabled) const {
    auto orNormal = [&](const Image& image) -> const Image& { return image.empty() ? icons.normal : image; };
    if (!enabled) return orNormal(icons.disabled);
    if (row == hoverRow_ && where.contains(pointerX_, pointerY_)) return orNormal(pressed_ ? icons.down : icons.hover);
    return icons.normal;
}

void CSkinListCtrl::paintRow(cairo_t* cr, int row) {
    const Rect area = rowRect(row);
    const bool selected = model_.isSelected(row);
    fillRect(cr, area, skin_colors::kWhite);
    if (selected) selectedBackground_.drawNineSlice(cr, area, kSelectedEdge);
    const RowLayout at = rowLayout(row);
    auto column = [&](int index) -> const std::string& { return model_.text(row, index); };
    const TextStyle nameStyle{font_, kNameColor, HAlign::Left, false, true};
    const TextStyle greyStyle{font_, skin_colors::kGrey, HAlign::Left, false, true};

    // File name column: remove icon, PDF icon, name, page line and the progress bar.
    if (selected || row == hoverRow_) {
        const Image& remove = iconImage(remove_, at.remove, row, true);
        remove.draw(cr, at.remove.x, at.remove.y);
    }
    iconImage(pdf_, at.pdf, row, true).draw(cr, at.pdf.x, at.pdf.y);
    drawText(cr, column(list_column::kFileName), nameStyle, at.name);
    drawText(cr, pageLineText(column(list_column::kPageCount), column(list_column::kFileSize)), greyStyle, at.pageLine);
    if (const auto fill =
            progressFill(column(list_column::kIndicator), column(list_column::kStatus), at.progress.width)) {
        // An empty result from progressFill means no bar at all, while a fill of 0 still draws the
        // empty track.
        const Rect& bar = at.progress;
        // The half-pixel shift centres the one-pixel frame line on whole pixels, which keeps it
        // sharp; the size is one less so that the frame stays inside the bar.
        roundedBar(cr, bar.x + 0.5, bar.y + 0.5, bar.width - 1, bar.height - 1);
        setColor(cr, kBarTrack);
        // Keeps the path after filling, because the frame is stroked along the same outline.
        cairo_fill_preserve(cr);
        setColor(cr, kBarFrame);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (*fill > 0) {
            roundedBar(cr, bar.x, bar.y, *fill, bar.height);
            setColor(cr, kBarFill);
            cairo_fill(cr);
        }
    }

    // Page range with the status icon, then the indicator.
    const std::string status = lowerCase(column(list_column::kStatus));
    const Image* statusIcon = &waiting_;
    if (status.find("success") != std::string::npos) statusIcon = &success_;
    // A failed row waits like a ready one; every other status is a converting row.
    else if (status.find("ready") == std::string::npos && status.find("failed") == std::string::npos)
        statusIcon =
            &frames_[static_cast<size_t>(std::clamp(main_.Batch.AnimationFrame.load(), 0, kAnimationFrames - 1))];
    // For a converting row this is the shared animation frame, clamped to the array's bounds
    // before it is used as an index.
    statusIcon->draw(cr, at.statusIcon.x, at.statusIcon.y);
    drawText(cr, column(list_column::kPageRange), greyStyle, at.pageRange);
    drawText(cr, column(list_column::kIndicator), greyStyle, at.indicator);

    // Status text and the output icons, disabled until a converted file exists.
    drawText(cr, column(list_column::kStatus), greyStyle, at.status);
    // The output path doubles as the sign that a file exists; leftPress tests the same column
    // before it lets these icons act.
    const bool converted = !column(list_column::kFileDst).empty();
    iconImage(doc_, at.output, row, converted).draw(cr, at.output.x, at.output.y);
    iconImage(search_, at.reveal, row, converted).draw(cr, at.reveal.x, at.reveal.y);
}

gboolean CSkinListCtrl::onDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* list = static_cast<CSkinListCtrl*>(self);
    const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    fillRect(cr, {0, 0, width, height}, skin_colors::kWhite);
    // Only rows that touch the window are painted. At offset 100 and height 400 these are rows 1
    // (100 / 53) to 9 (500 / 53), cut off at the last row. An empty list gives last = -1, and the
    // loop does not run.
    const int first = list->scroll_ / kListRowHeight;
    const int last = std::min(list->model_.rowCount() - 1, (list->scroll_ + height) / kListRowHeight);
    for (int row = first; row <= last; ++row) {
        // Keeps a row's colour and line width from carrying over to the next row.
        cairo_save(cr);
        list->paintRow(cr, row);
        cairo_restore(cr);
    }
    return TRUE;
}

void CSkinListCtrl::setPointer(int x, int y, bool inside) {
    const int previousRow = hoverRow_;
    pointerX_ = inside ? x : -1;
    pointerY_ = inside ? y : -1;
    hoverRow_ = inside ? rowAt(y) : -1;
    // The row just left needs a repaint only when the row changes. The current row is repainted on
    // every move, because the pointer may have gone from one icon to another within it.
    if (previousRow != hoverRow_) repaintRow(previousRow);
    repaintRow(hoverRow_);
}

gboolean CSkinListCtrl::onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
    static_cast<CSkinListCtrl*>(self)->setPointer(static_cast<int>(event->x), static_cast<int>(event->y), true);
    return TRUE;
}

gboolean CSkinListCtrl::onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self) {
    auto* list = static_cast<CSkinListCtrl*>(self);
    // While the button is held the list keeps the pointer grab; only a real leave clears the hover.
    list->setPointer(static_cast<int>(event->x), static_cast<int>(event->y), event->type == GDK_ENTER_NOTIFY);
    return FALSE;
}

gboolean CSkinListCtrl::onPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* list = static_cast<CSkinListCtrl*>(self);
    // GTK reports a double click as an additional event besides the ordinary presses; ignoring
    // that event keeps each physical press to one action.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    // Taking the focus first lets a text box being edited finish its edit (the page range box checks its
    // range when it loses the focus) before the click acts.
    list->grabFocus();
    const int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
    if (event->button == GDK_BUTTON_PRIMARY)
        list->leftPress(x, y, event->state);
    else if (event->button == GDK_BUTTON_SECONDARY)
        list->rightPress(x, y);
    return TRUE;
}

gboolean CSkinListCtrl::onRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* list = static_cast<CSkinListCtrl*>(self);
    if (event->button == GDK_BUTTON_SECONDARY) {
        // The menu opens once the right button is up, so the release cannot pick its first command.
        const int row = std::exchange(list->contextRowPending_, -1);
        // The row is checked again because the list may have become shorter between press and
        // release. The menu needs screen coordinates, hence x_root and y_root.
        if (list->model_.validRow(row))
            list->showContextMenu(row, static_cast<int>(event->x_root), static_cast<int>(event->y_root));
        return TRUE;
    }
    // A release without a press that began on this list changes nothing.
    if (event->button != GDK_BUTTON_PRIMARY || !list->pressed_) return TRUE;
    list->pressed_ = false;
    list->repaintRow(list->hoverRow_);
    return TRUE;
}

void CSkinListCtrl::leftPress(int x, int y, unsigned modifiers) {
    pressed_ = true;
    // Updates the hover from the press itself, so the icon tests do not rely on an earlier motion
    // event.
    setPointer(x, y, true);
    const int row = rowAt(y);
    if (row >= 0) {
        const RowLayout at = rowLayout(row);
        const std::string output = model_.text(row, list_column::kFileDst);
        MessageQueue& queue = MessageQueue::shared();
        // Empty when the press misses the icons; the press then only selects. An icon press sends
        // its message first and selects afterwards, and clickRow looks the row up again from y
        // rather than reusing this index.
        if (const std::optional<RowIcon> icon = rowIconAt(at, x, y)) {
            switch (*icon) {
                case RowIcon::Remove:
                    queue.send(main_.targetId(), Message{WM_REMOVE_ITEM, static_cast<std::uintptr_t>(row), 0, {}});
                    break;
                case RowIcon::Pdf:
                    queue.send(main_.targetId(),
                               Message{WM_OPEN_PATH, kOpenPathOpen, 0, model_.text(row, list_column::kFile)});
                    break;
                case RowIcon::Output:
                    // A row without a converted file sends nothing here, but the press still
                    // selects it.
                    if (!output.empty()) queue.send(main_.targetId(), Message{WM_OPEN_PATH, kOpenPathOpen, 0, output});
                    break;
                case RowIcon::Reveal:
                    if (!output.empty())
                        queue.send(main_.targetId(), Message{WM_OPEN_PATH, kOpenPathReveal, 0, output});
                    break;
            }
        }
    }
    invalidate();
    // The press goes on as an ordinary click.
    clickRow(y, modifiers);
}

int CSkinListCtrl::clickRow(int y, unsigned modifiers) {
    if (model_.empty()) return -1;
    int row = rowAt(y);
    if (row < 0) row = 0;
    // A Shift click replaces the selection with the range from the anchor and leaves the anchor
    // alone: with anchor 5, a click on row 2 selects 2 to 5, and a following one on row 7 selects
    // 5 to 7. If the anchor is no longer a valid row, the click is treated as a Ctrl or plain
    // click.
    if ((modifiers & GDK_SHIFT_MASK) && model_.validRow(anchorRow_)) {
        model_.clearSelection();
        for (int i = std::min(anchorRow_, row); i <= std::max(anchorRow_, row); ++i) model_.setSelected(i, true);
    } else if (modifiers & GDK_CONTROL_MASK) {
        // Ctrl adds the row to the selection and moves the anchor to it.
        model_.setSelected(row, true);
        anchorRow_ = row;
    } else {
        model_.selectOnly(row);
        anchorRow_ = row;
    }
    model_.setFocusedRow(row);
    invalidate();
    // Called last, so the main window finds the selection and the focused row already updated.
    main_.onListRowClicked(row);
    return row;
}

void CSkinListCtrl::rightPress(int x, int y) {
    setPointer(x, y, true);
    // Clears a row left from an earlier press, so a right click on empty space cannot open a menu
    // for it.
    contextRowPending_ = -1;
    if (model_.empty()) return;
    const bool onRow = rowAt(y) >= 0;
    // Passing no modifiers makes a right click select its row alone, even with Shift or Ctrl held.
    const int row = clickRow(y, 0);
    // The context menu belongs to a row, not to the empty space below the last one.
    if (onRow) contextRowPending_ = row;
}

void CSkinListCtrl::showContextMenu(int row, int rootX, int rootY) {
    main_.ContextItem = row;

    const std::string menuFolder = main_.res("ListCtrl/Menu/");
    PopupMenu menu({menuFolder + "menu_left_bg.png", menuFolder + "menu_right_bg.png", menuFolder + "menu_selected.png",
                    menuFolder + "menu_separtor.png", kMenuEdge},
                   main_.MainFont);
    menu.addItem(kCommandDelete, "Delete", menuFolder + "delete.png");
    menu.addSeparator();
    menu.addItem(kCommandOpenSource, "Open Sourece File", menuFolder + "pdf.png");
    menu.addItem(kCommandOpenSourceFolder, "Open Sourece Directory", menuFolder + "dir.png");
    menu.addItem(kCommandOpenOutput, "Open Output File", menuFolder + "xlsx.png");
    menu.addItem(kCommandOpenOutputFolder, "Open Output Directory", menuFolder + "dir.png");
    const int command = menu.track(main_.gtk(), {rootX, rootY});
    // A result of 0 means that no command was chosen. The row is read back from ContextItem after
    // the menu has closed, so a change made to it meanwhile is respected.
    if (command != 0) onCommand(command, main_.ContextItem);
}

void CSkinListCtrl::onCommand(int command, int row) {
    // The list may have changed while the menu was open, so the index is checked before any column
    // is read.
    if (!model_.validRow(row)) return;
    MessageQueue& queue = MessageQueue::shared();
    const std::string& chosen = model_.text(row, list_column::kFileSpecialChar);
    // The path in kFileSpecialChar takes precedence, and kFile is used when that column is empty.
    const std::string source = chosen.empty() ? model_.text(row, list_column::kFile) : chosen;
    const std::string output = model_.text(row, list_column::kFileDst);
    switch (command) {
        case kCommandDelete: main_.removeItem(row); break;
        case kCommandOpenSource: queue.send(main_.targetId(), Message{WM_OPEN_PATH, kOpenPathOpen, 0, source}); break;
        case kCommandOpenSourceFolder:
            queue.send(main_.targetId(), Message{WM_OPEN_PATH, kOpenPathReveal, 0, source});
            break;
        case kCommandOpenOutput: queue.send(main_.targetId(), Message{WM_OPEN_PATH, kOpenPathOpen, 0, output}); break;
        case kCommandOpenOutputFolder:
            queue.send(main_.targetId(), Message{WM_OPEN_PATH, kOpenPathReveal, 0, output});
            break;
        default: break;
    }
}

gboolean CSkinListCtrl::onScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
    auto* list = static_cast<CSkinListCtrl*>(self);
    double rows = 0;
    switch (event->direction) {
        case GDK_SCROLL_UP: rows = -kWheelRows; break;
        case GDK_SCROLL_DOWN: rows = kWheelRows; break;
        case GDK_SCROLL_SMOOTH: rows = event->delta_y * kWheelRows; break;
        default: return FALSE;
    }
    // One wheel notch down moves 3 x 53 = 159 pixels. A smooth step of 0.5 gives 79.5, rounded to
    // 80. scrollTo limits the sum to the content.
    list->scrollTo(list->scroll_ + static_cast<int>(std::lround(rows * kListRowHeight)));
    return TRUE;
}

void CSkinListCtrl::moveSelection(int row) {
    // This check must come before the clamp, whose upper bound would be -1 for an empty list,
    // below its lower bound.
    if (model_.empty()) return;
    // Lets the key handler pass rows beyond either end: Page Up from row 2 gives a negative
    // number, which becomes row 0.
    row = std::clamp(row, 0, model_.rowCount() - 1);
    model_.selectOnly(row);
    model_.setFocusedRow(row);
    anchorRow_ = row;
    ensureVisible(row);
    // Needed even after ensureVisible, which repaints only if the offset changed, while the
    // selection has to be redrawn in any case.
    invalidate();
    main_.onListRowClicked(row);
}

gboolean CSkinListCtrl::onKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* list = static_cast<CSkinListCtrl*>(self);
    const int focused = list->model_.focusedRow();
    // Whole rows only: a list 400 pixels high would page by 7.
    const int page = kListSize.height / kListRowHeight;
    switch (event->keyval) {
        case GDK_KEY_Up:
        // With no focused row, reported as a negative number, Up starts at row 0. TRUE also stops
        // GTK from using the arrow key to move the focus to another control.
        case GDK_KEY_KP_Up: list->moveSelection(focused < 0 ? 0 : focused - 1); return TRUE;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down: list->moveSelection(focused + 1); return TRUE;
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Up: list->moveSelection(focused - page); return TRUE;
        case GDK_KEY_Page_Down:
        case GDK_KEY_KP_Page_Down: list->moveSelection(focused + page); return TRUE;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home: list->moveSelection(0); return TRUE;
        case GDK_KEY_End:
        case GDK_KEY_KP_End: list->moveSelection(list->model_.rowCount() - 1); return TRUE;
        default: return FALSE;
    }
}
