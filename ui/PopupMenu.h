#pragma once
// A skinned popup menu: rows with an icon strip on the left and the text on the right, separators,
// a highlighted row under the pointer. track() shows it at a screen position, keeps the pointer until
// a row is chosen (either mouse button), the user clicks elsewhere or presses Escape, and returns the
// chosen command (0 for none). Skin images are stretched with unscaled edges; a missing image is
// replaced by plain colours.

#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Image.h"
#include "ui/Text.h"

typedef struct _GtkWindow GtkWindow;

namespace tessaly::ui {

struct MenuSkin {
    std::string iconStrip, textArea, selected, separator;  // PNG paths
    int edge = 2;                                          // unscaled edge of every skin image, pixels
};

class PopupMenu {
public:
    PopupMenu(const MenuSkin& skin, Font font);

    void addItem(int command, std::string text, const std::string& iconPath = {});
    void addSeparator();
    // The menu is at least this wide (a drop-down list takes its box's width).
    void setMinimumWidth(int width) { minimumWidth_ = width; }
    // Height of a command row in pixels (26 unless set).
    void setRowHeight(int height) { rowHeight_ = height; }

    int itemCount() const { return static_cast<int>(items_.size()); }
    Size measure() const;
    // Row rectangle in menu coordinates.
    Rect itemRect(int index) const;

    int track(GtkWindow* owner, Point screenPosition);

    // Drawing, used by the menu window.
    void paint(cairo_t* cr, Size size, int highlighted) const;
    // The selectable row at a point in menu coordinates, or -1.
    int itemAt(int x, int y) const;
    int commandOf(int index) const { return items_[index].command; }
    int nextSelectable(int from, int step) const;

private:
    struct Item {
        int command = 0;  // 0: separator
        std::string text;
        Image icon;
    };

    Image iconStrip_, textArea_, selected_, separator_;
    int edge_;
    Font font_;
    std::vector<Item> items_;
    int minimumWidth_ = 0;
    int rowHeight_ = 26;
};

}  // namespace tessaly::ui
