/*
 * Drives a callback from a GLib timeout source, whose id in source_ also serves as the running
 * flag, with 0 for stopped.
 */
#include "ui/Timer.h"

#include <glib.h>

namespace tessaly::ui {

Timer::~Timer() { stop(); }

void Timer::start(unsigned intervalMilliseconds, std::function<bool()> callback) {
    stop();
    callback_ = std::move(callback);
    source_ = g_timeout_add(intervalMilliseconds, &Timer::onTick, this);
}

void Timer::stop() {
    if (source_ != 0) g_source_remove(source_);
    source_ = 0;
}

int Timer::onTick(void* self) {
    auto* timer = static_cast<Timer*>(self);
    if (timer->callback_ && timer->callback_()) return G_SOURCE_CONTINUE;
    // GLib drops the source itself on G_SOURCE_REMOVE, so stop() must not find the old id.
    timer->source_ = 0;
    return G_SOURCE_REMOVE;
}

}  // namespace tessaly::ui
