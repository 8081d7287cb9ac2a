#pragma once
// A panel: a child area at a pixel position that paints its own background with Cairo and holds
// controls (and other panels) at pixel positions. A left press on the panel's own background moves
// the window, so the window can be dragged by any empty panel area. GTK paints double-buffered: the
// panel and its controls are composed off screen and reach the screen in one copy.

#include <memory>
#include <utility>
#include <vector>

#include "ui/Widget.h"

namespace tessaly::ui {

class Panel : public Widget {
public:
    Panel();
    ~Panel() override;

    // Creates a control owned by the panel, placed at the rectangle (a zero size keeps the control's
    // own size request).
    template <class Control, class... Arguments>
    Control* add(const Rect& where, Arguments&&... arguments) {
        auto control = std::make_unique<Control>(std::forward<Arguments>(arguments)...);
        Control* raw = control.get();
        adopt(std::move(control), where);
        return raw;
    }

    // Moves a control of this panel and, when the size is not zero, resizes it.
    void place(Widget& control, const Rect& where);

    void setSize(Size size);

protected:
    // Paints the background; the controls are painted over it. The default paints nothing.
    virtual void paint(cairo_t* cr, Size size);
    // A press on the background. The default starts moving the window.
    virtual void onBackgroundPress(const GdkEventButton& event);

private:
    void adopt(std::unique_ptr<Widget> control, const Rect& where);
    static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean onPress(GtkWidget* widget, GdkEventButton* event, gpointer self);

    std::vector<std::unique_ptr<Widget>> controls_;
};

}  // namespace tessaly::ui
