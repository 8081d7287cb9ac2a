#pragma once
// The skin's fixed colours and the place of its images: every image is the data folder
// (platform::resourceFolder()) + "Res/" + a relative path.

#include <string>

#include "ui/Geometry.h"

namespace skin_colors {
// Caption bar and status bar background.
constexpr tessaly::ui::Color kCaption{237, 239, 238};
// 1-pixel lines and frames.
constexpr tessaly::ui::Color kBorder{216, 220, 224};
// Caption title, option-panel labels, empty-list texts.
constexpr tessaly::ui::Color kLabel{4, 4, 4};
// Secondary texts (file name and page line, hints).
constexpr tessaly::ui::Color kGrey{128, 128, 128};
constexpr tessaly::ui::Color kWhite{255, 255, 255};
}  // namespace skin_colors

// DataFolder + "Res/" + relative path.
std::string resPath(const std::string& dataFolder, const std::string& relative);
