/*
 * Paints download progress from two byte counts, range_ and position_. The setters store a count
 * and request a repaint, and onDraw later picks the look from both: a filled share when the range
 * is known, otherwise a sliding block.
 */
#include "updater/dialog/ProgressBar.h"

#include <algorithm>

#include "ui/TopWindow.h"

namespace tessaly::updater {

namespace {

constexpr ui::Color kTrack{182, 225, 254};
constexpr ui::Color kFill{233, 148, 0};
constexpr ui::Color kFrame{150, 180, 205};
// With no total, a block of this share of the width slides once along the bar per this many bytes.
constexpr double kSlidingBlockShare = 0.25;
constexpr std::int64_t kSlidingCycleBytes = 1024 * 1024;

}  // namespace

ProgressBar::ProgressBar() : Widget(gtk_drawing_area_new()) {
    g_signal_connect(gtk(), "draw", G_CALLBACK(onDraw), this);
}

void ProgressBar::setRange(std::int64_t total) {
    // A negative total becomes 0, so it counts as unknown too.
    range_ = std::max<std::int64_t>(0, total);
    invalidate();
}

void ProgressBar::setPosition(std::int64_t position) {
    position_ = std::max<std::int64_t>(0, position);
    invalidate();
}

double ProgressBar::fraction() const {
    if (range_ <= 0) return 0.0;
    // A position beyond the range stays at 1.0, so the fill cannot run over the frame; 50 of 200
    // bytes gives 0.25.
    return std::clamp(static_cast<double>(position_) / static_cast<double>(range_), 0.0, 1.0);
}

gboolean ProgressBar::onDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    const auto* bar = static_cast<ProgressBar*>(self);
    const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    ui::fillRect(cr, {0, 0, width, height}, kTrack);
    const int inner = std::max(0, width - 2);
    if (bar->range_ > 0) {
        ui::fillRect(cr, {1, 1, static_cast<int>(inner * bar->fraction()), height - 2}, kFill);
    } else if (bar->position_ > 0) {
        const int block = static_cast<int>(inner * kSlidingBlockShare);
        // The block restarts at the left after each full cycle. With a width of 340, inner is 338
        // and block 84; at 1.5 MiB phase is 0.5, so the block starts at 1 + 127 = 128.
        const double phase = static_cast<double>(bar->position_ % kSlidingCycleBytes) / kSlidingCycleBytes;
        ui::fillRect(cr, {1 + static_cast<int>((inner - block) * phase), 1, block, height - 2}, kFill);
    }
    ui::drawFrame(cr, {0, 0, width, height}, kFrame);
    return TRUE;
}

}  // namespace tessaly::updater
