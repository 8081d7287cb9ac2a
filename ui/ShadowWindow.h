#pragma once
// A soft drop-shadow strip beside a window: a borderless popup with per-pixel alpha that shows one
// PNG and lets every click through to whatever lies below. Shadows need a compositing manager;
// without one the program makes none (screenIsComposited() says whether to).

#include <string>

#include "ui/Image.h"

typedef struct _GtkWidget GtkWidget;

namespace tessaly::ui {

class ShadowWindow {
public:
    static bool screenIsComposited();

    explicit ShadowWindow(const std::string& pngPath);
    ~ShadowWindow();
    ShadowWindow(const ShadowWindow&) = delete;
    ShadowWindow& operator=(const ShadowWindow&) = delete;

    Size imageSize() const { return image_.size(); }
    // Moves and sizes the strip (screen coordinates).
    void place(const Rect& screenRect);
    void setVisible(bool visible);
    bool isVisible() const;
    GtkWidget* gtk() const { return window_; }

private:
    static int onDraw(GtkWidget*, cairo_t* cr, void* self);

    Image image_;
    GtkWidget* window_;
};

}  // namespace tessaly::ui
