#pragma once
// The updater's pictures: the side picture "LEFTMAINPIC", the "NORELEASE" and "ERRORPIC" notices
// and the "LOADING" animation. Each writer returns false when its file could not be written.

#include <string>

namespace updrift_skin {

// Sizes in pixels, as the dialog draws them.
inline constexpr int kSidePictureWidth = 152;
inline constexpr int kSidePictureHeight = 292;
inline constexpr int kNoticeWidth = 280;
inline constexpr int kNoticeHeight = 60;
inline constexpr int kLoadingSize = 16;
inline constexpr int kLoadingFrames = 8;

// Files of a Res/Updrift folder (ending in '/').
bool writeSidePicture(const std::string& folder);
bool writeNoReleaseNotice(const std::string& folder);
bool writeErrorNotice(const std::string& folder);
bool writeLoadingAnimation(const std::string& folder);

}  // namespace updrift_skin
