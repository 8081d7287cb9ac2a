#pragma once
// A repeating timer on the GLib main loop (user-interface thread). The callback returns true to keep
// running; the timer stops when it returns false, when stop() is called or when the object goes.

#include <functional>

namespace tessaly::ui {

class Timer {
public:
    Timer() = default;
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(unsigned intervalMilliseconds, std::function<bool()> callback);
    void stop();
    bool isRunning() const { return source_ != 0; }

private:
    static int onTick(void* self);

    unsigned source_ = 0;
    std::function<bool()> callback_;
};

}  // namespace tessaly::ui
