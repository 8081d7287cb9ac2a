#pragma once
// A flat progress bar painted with Cairo: the skin's orange on light blue, a 1-pixel frame. The range
// is 0 .. total bytes; with no total the bar shows a block sliding along as data arrives.

#include <cstdint>

#include "ui/Widget.h"

namespace tessaly::updater {

class ProgressBar : public ui::Widget {
public:
    ProgressBar();

    // A range of 0 means "unknown".
    void setRange(std::int64_t total);
    void setPosition(std::int64_t position);
    std::int64_t range() const { return range_; }
    std::int64_t position() const { return position_; }
    // The filled fraction, 0..1 (0 while the range is unknown).
    double fraction() const;

private:
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);

    std::int64_t range_ = 0;
    std::int64_t position_ = 0;
};

}  // namespace tessaly::updater
