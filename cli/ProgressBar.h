#pragma once
// A one-line progress bar on standard error, redrawn in place, for conversions run from a
// terminal. When it is disabled every call does nothing.

#include <string>

namespace tessaly::cli {

class ProgressBar {
public:
    ProgressBar(bool enabled, int totalPages) : enabled_(enabled), totalPages_(totalPages) {}

    bool enabled() const { return enabled_; }

    // Shows `pagesDone` of the total with `label` (the file being converted) after it.
    void update(int pagesDone, const std::string& label);
    // Erases the bar so that a message can be printed; the next update draws it again.
    void clear();

private:
    bool enabled_;
    int totalPages_;
    bool shown_ = false;
};

}  // namespace tessaly::cli
