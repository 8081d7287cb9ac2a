#include "app/CAboutDlg.h"

#include "app/CDlg_Main.h"
#include "app/Skin.h"
#include "ui/DialogUnits.h"

using namespace tessaly::ui;

namespace {

// Template size 338 x 183 dialog units.
constexpr Size kClientSize{dialogUnitsToPixelsX(338), dialogUnitsToPixelsY(183)};
constexpr Rect kPictureRect{70, 30, 64, 64};  // the picture, scaled to 64 x 64 pixels
constexpr int kTextLeft = 160;                // the labels right of the picture
constexpr int kNameTop = 36;
constexpr int kVersionTop = 66;
constexpr int kLabelWidth = 300;
constexpr int kLabelHeight = 24;
constexpr int kNamePointTenths = 140;  // the program's name in 14 points
constexpr int kButtonRight = 30;       // OK button's distance from the right edge
constexpr int kButtonBottom = 20;      // and from the bottom edge
constexpr Color kTextColor{90, 90, 90};

}  // namespace

std::string aboutVersionText() { return std::string("Version :") + TESSALY_VERSION; }

CAboutDlg::CAboutDlg(CDlg_Main& main)
    : TopWindow(Kind::Dialog, kCaption, kClientSize, &main), picture_(Image::load(main.res("Images/DEFAULT.png"))) {
    name_ = client().add<Label>({kTextLeft, kNameTop, kLabelWidth, kLabelHeight}, "Tessaly",
                                TextStyle{Font{main.FaceName, kNamePointTenths}, kTextColor, HAlign::Left, true});
    version_ = client().add<Label>({kTextLeft, kVersionTop, kLabelWidth, kLabelHeight}, aboutVersionText(),
                                   TextStyle{main.MainFont, kTextColor, HAlign::Left, true});
    ok_ = client().add<ImageButton>({});
    ok_->setImages(ButtonImages::inFolder(main.res("Settings/"), true));
    const Size okSize = ok_->naturalSize();
    client().place(*ok_, {kClientSize.width - kButtonRight - okSize.width,
                          kClientSize.height - kButtonBottom - okSize.height, 0, 0});
    ok_->setOnClick([this] { endModal(); });
}

void CAboutDlg::onDialogKey(bool) {
    // Enter is OK and Escape the close request: both only close the box.
    endModal();
}

void CAboutDlg::paintClient(cairo_t* cr, Size size) {
    fillRect(cr, {0, 0, size.width, size.height}, skin_colors::kWhite);
    picture_.drawScaled(cr, kPictureRect);
}
