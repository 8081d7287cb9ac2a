#pragma once
// A skinned drop-down list with a read-only text part: a frame image (normal, and while the list is
// open), a drop button with one image per state, and entries with an optional icon. A click opens the
// entries as a popup list under the box; choosing one selects it and reports the change.

#include <functional>
#include <string>
#include <vector>

#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace tessaly::ui {

struct ComboSkin {
    std::string frameNormal, frameDown;                                 // frame images
    int frameEdge = 3;                                                  // their unscaled edge, pixels
    std::string buttonNormal, buttonHover, buttonDown, buttonDisabled;  // drop button images
};

class ComboBox : public Widget {
public:
    ComboBox(const ComboSkin& skin, Font font, int itemHeight);

    void addEntry(std::string text, const std::string& iconPath = {});
    int count() const { return static_cast<int>(entries_.size()); }
    void setSelection(int index);
    int selection() const { return selection_; }
    // Called when the user picks an entry.
    void setOnSelectionChanged(std::function<void()> callback) { onChanged_ = std::move(callback); }

private:
    struct Entry {
        std::string text;
        Image icon;
    };
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer self);
    void openList();

    Image frameNormal_, frameDown_, buttonNormal_, buttonHover_, buttonDown_, buttonDisabled_;
    int frameEdge_;
    Font font_;
    int itemHeight_;
    std::vector<Entry> entries_;
    int selection_ = -1;
    bool hovered_ = false;
    bool open_ = false;
    std::function<void()> onChanged_;
};

}  // namespace tessaly::ui
