#pragma once
// Where everything of the updater's dialog sits, in pixels of the client area, and how it looks.

#include "ui/Geometry.h"
#include "ui/Text.h"

namespace tessaly::updater::layout {

// The window is 513 x 320 pixels with its frame; its client area, which these positions measure,
// is as high as the side picture.
constexpr ui::Size kClientSize{507, 292};

constexpr ui::Color kBackground{240, 240, 240};
constexpr ui::Color kTextColor{102, 92, 92};
// "MS Shell Dlg" at a cell height of 15 pixels; fontconfig substitutes the desktop's sans face.
inline const ui::Font kDialogFont{"MS Shell Dlg(8)", 90, false};

// Pictures.
constexpr ui::Rect kSidePicture{0, 0, 152, 292};
constexpr ui::Rect kNoticePicture{200, 80, 280, 60};

// Controls of the check (dialog control ids in the comments).
constexpr ui::Rect kLoadingAnimation{180, 20, 16, 16};  // 1001
constexpr ui::Rect kCheckingLabel{210, 22, 200, 16};    // 1002
constexpr ui::Rect kNewReleaseLabel{160, 10, 200, 16};  // 1009
constexpr ui::Rect kVersionLabel{180, 30, 200, 16};     // 1003
constexpr ui::Rect kWhatIsNewLabel{160, 60, 100, 16};   // 1006
constexpr ui::Rect kNotesBox{160, 80, 335, 150};        // 1007
constexpr ui::Rect kUpdateButton{160, 260, 75, 22};     // 1000
constexpr ui::Rect kCancelButton{420, 260, 75, 22};     // 2

// Updates not configured: a line in the place of the release's heading and a hint below it. A
// program of the package manager: the note that replaces the "Update" button, under the notes.
constexpr ui::Rect kNoticeLabel{160, 10, 340, 16};
constexpr ui::Rect kNoticeDetailLabel{160, 30, 340, 32};  // two lines: a long configuration path wraps
constexpr ui::Rect kPackageManagerLabel{160, 238, 340, 16};

// Controls of the download.
constexpr ui::Rect kDownloadStatusLabel{160, 10, 200, 16};  // 1010
constexpr ui::Rect kTotalProgressLabel{160, 40, 100, 16};   // 1011
constexpr ui::Rect kProgressBar{160, 70, 340, 10};          // 1018
constexpr ui::Rect kSpeedLabel{160, 120, 200, 16};          // 1014
constexpr ui::Rect kRemainTimeLabel{160, 180, 200, 16};     // 1016
constexpr ui::Rect kInstallButton{250, 260, 150, 22};       // 1019

// Texts drawn straight into the client area during the download (edges left, top, right, bottom
// 260,40,300,60 / 360,40,420,60 / 420,40,500,60 / 160,140,400,180 / 160,200,400,220).
constexpr ui::Rect kPercentArea{260, 40, 40, 20};
constexpr ui::Rect kDownloadedArea{360, 40, 60, 20};
constexpr ui::Rect kTotalArea{420, 40, 80, 20};
constexpr ui::Rect kSpeedArea{160, 140, 240, 40};
constexpr ui::Rect kRemainingArea{160, 200, 240, 20};

}  // namespace tessaly::updater::layout
