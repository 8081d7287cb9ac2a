#include "app/Dlg_MoreSetting.h"

#include "app/model/AppLog.h"
#include "app/CDlg_Main.h"
#include "app/Skin.h"
#include "ui/DialogUnits.h"

using namespace tessaly::ui;

namespace {

// Template size 304 x 66 dialog units.
constexpr Size kClientSize{dialogUnitsToPixelsX(304), dialogUnitsToPixelsY(66)};
constexpr int kCheckLeft = 30;
constexpr int kRowTop = 18;  // the check box row
constexpr int kRowHeight = 22;
constexpr int kLabelGap = 8;  // between the box and its label
constexpr int kLabelWidth = 300;
constexpr int kLineY = 50;  // the separator line from (30, 50) to (400, 50)
constexpr int kLineLeft = 30;
constexpr int kLineRight = 400;
constexpr int kButtonRight = 30;   // OK button's distance from the right edge
constexpr int kButtonBottom = 14;  // and from the bottom edge
constexpr Color kLineColor{209, 209, 209};
constexpr Color kLabelColor{90, 90, 90};

}  // namespace

Dlg_MoreSetting::Dlg_MoreSetting(CDlg_Main& main)
    : TopWindow(Kind::Dialog, "Settings", kClientSize, &main), main_(main) {
    check_ = client().add<ImageButton>({});
    check_->setImages(ButtonImages::inFolder(main.res("Settings/check/"), true));
    check_->setMode(ImageButton::Mode::Check);
    const Size box = check_->naturalSize();
    client().place(*check_, {kCheckLeft, kRowTop + (kRowHeight - box.height) / 2, 0, 0});
    check_->setOnClick([this] { onCheckToggled(); });

    label_ =
        client().add<Label>({kCheckLeft + box.width + kLabelGap, kRowTop, kLabelWidth, kRowHeight},
                            "Open file after converted", TextStyle{main.MainFont, kLabelColor, HAlign::Left, true});
    label_->setOnClick([this] { check_->click(); });

    ok_ = client().add<ImageButton>({});
    ok_->setImages(ButtonImages::inFolder(main.res("Settings/"), true));
    const Size okSize = ok_->naturalSize();
    client().place(*ok_, {kClientSize.width - kButtonRight - okSize.width,
                          kClientSize.height - kButtonBottom - okSize.height, 0, 0});
    ok_->setOnClick([this] { accept(); });

    loadValues();
}

void Dlg_MoreSetting::loadValues() {
    // Read through the main window, which tells the user about a damaged file.
    main_.loadSettings();
    const SettingsValues& values = main_.Settings;
    check_->setChecked(values.OpenFileAfterConvert);
    separatorEntry_ = values.ThousandSeparator ? 1 : 0;
    formatFirstOption_ = values.FormatStyle == 0;
    main_.Batch.OpenAfterConvert = values.OpenFileAfterConvert;
}

void Dlg_MoreSetting::onCheckToggled() { main_.Batch.OpenAfterConvert = check_->isChecked(); }

void Dlg_MoreSetting::run() { runModal(); }

void Dlg_MoreSetting::accept() {
    SettingsValues values;
    values.FormatStyle = formatFirstOption_ ? 0 : 1;
    values.ThousandSeparator = separatorEntry_ != 0;
    values.OpenFileAfterConvert = check_->isChecked();
    DamagedSettings damaged;
    if (!writeSettings(settingsFilePath(), values, &damaged))
        logError("Could not write the settings file " + settingsFilePath());
    if (damaged.found)
        logError("The settings file " + settingsFilePath() + " was damaged when saving; " +
                 (damaged.keptAs.empty() ? std::string("it could not be set aside and was left as it was")
                                         : "it was kept as " + damaged.keptAs));
    main_.loadSettings();
    endModal();
}

void Dlg_MoreSetting::onDialogKey(bool acceptKey) {
    // Enter is the OK button; Escape closes like the window's close button (nothing is saved).
    if (acceptKey)
        accept();
    else
        requestClose();
}

void Dlg_MoreSetting::paintClient(cairo_t* cr, Size size) {
    fillRect(cr, {0, 0, size.width, size.height}, skin_colors::kWhite);
    drawPixelLine(cr, kLineLeft, kLineY, kLineRight, kLineY, kLineColor);
}
