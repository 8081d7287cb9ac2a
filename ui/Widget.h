#pragma once
// Base of every control of the window layer: owns one GTK widget (a counted reference) and destroys it
// with the object. Controls belong to the user-interface thread; no call here is thread-safe.

#include <gtk/gtk.h>

#include "ui/Geometry.h"

namespace tessaly::ui {

class Widget {
public:
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    GtkWidget* gtk() const { return widget_; }

    void setVisible(bool visible);
    bool isVisible() const;
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // Gives the control the keyboard focus (it must be able to take it).
    void grabFocus();
    bool hasFocus() const;
    // Schedules a repaint of the whole control.
    void invalidate();
    void invalidate(const Rect& area);
    // The size the control was given (its size request).
    Size size() const;

protected:
    // Takes the floating reference of a new GTK widget.
    explicit Widget(GtkWidget* widget);

private:
    GtkWidget* widget_;
};

// Starts moving the toplevel window that holds `widget`, as a press on a window caption does.
// Only a single press of the left button starts a move.
void beginWindowDrag(GtkWidget* widget, const GdkEventButton& event);

}  // namespace tessaly::ui
