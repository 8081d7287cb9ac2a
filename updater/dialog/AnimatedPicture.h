#pragma once
// An animated picture (a GIF file) that plays in a loop while it is shown. A file that cannot be read
// leaves the control empty.

#include <string>

#include "ui/Widget.h"

namespace tessaly::updater {

class AnimatedPicture : public ui::Widget {
public:
    AnimatedPicture();

    // True when the file was loaded.
    bool load(const std::string& path);
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace tessaly::updater
