/*
 * Asks for a password in a window that grows from one pixel to its full height. The constructor
 * places the window and creates the controls hidden; run starts two timers, waits in runModal and
 * turns accepted_ into the result. unrollTick raises height_ and on its last step reveals the
 * controls and sets shown_, which paintClient needs before it draws the texts. DecryptLogic checks
 * the password and keeps the values that run hands back.
 */
#include "app/CDlg_decrypt.h"

#include <algorithm>

#include "app/CDlg_Caption.h"
#include "app/CDlg_Main.h"
#include "app/Skin.h"
#include "ui/DialogUnits.h"
#include "ui/MessageBox.h"

using namespace tessaly::ui;

namespace {

// Template 181: 300 x 132 dialog units; the password box at (122, 68) sized 144 x 12, "Cancel" at
// (129, 110) and "Finish" at (219, 110), both 69 x 14.
constexpr Size kTemplateSize{dialogUnitsToPixelsX(300), dialogUnitsToPixelsY(132)};
constexpr Rect kPasswordBox{dialogUnitsToPixelsX(122), dialogUnitsToPixelsY(68), dialogUnitsToPixelsX(144),
                            dialogUnitsToPixelsY(12)};
constexpr Point kCancelAt{dialogUnitsToPixelsX(129), dialogUnitsToPixelsY(110)};
constexpr Point kFinishAt{dialogUnitsToPixelsX(219), dialogUnitsToPixelsY(110)};
// Where the file name and the size text are drawn over the background.
constexpr Rect kFileNameRect = Rect{180, 40, 405 - 180, 56 - 40};
// Written as right minus left and bottom minus top, which gives 225 by 16 pixels, the same size as
// the file name's rectangle above it.
constexpr Rect kSizeRect = Rect{180, 64, 405 - 180, 80 - 64};
constexpr unsigned kUnrollMilliseconds = 20;   // timer 1
constexpr unsigned kEnableMilliseconds = 100;  // timer 2
constexpr int kPasswordPointTenths = 90;       // the password box's 9-point font
constexpr int kNamePointTenths = 100;          // the file name's 10-point font
constexpr Color kNameColor{0, 0, 0};

}  // namespace

CDlg_decrypt::CDlg_decrypt(CDlg_Main& main, const std::string& path, const std::string& fileNameText,
                           const std::string& sizeText)
    : TopWindow(Kind::Borderless, kTitle, {1, 1}, &main),
      main_(main),
      logic_(path, fileNameText, sizeText),
      background_(Image::load(main.res("decrypt/bk.png"))) {
    // Without its picture the dialog keeps the template's size, so its controls still fit.
    fullSize_ = background_.empty() ? kTemplateSize : background_.size();
    gtk_window_set_modal(gtk(), TRUE);
    gtk_window_set_skip_taskbar_hint(gtk(), TRUE);
    gtk_window_set_type_hint(gtk(), GDK_WINDOW_TYPE_HINT_DIALOG);

    password_ = client().add<EditBox>(kPasswordBox, Font{"微软雅黑", kPasswordPointTenths});
    password_->setPasswordMode(true);
    cancel_ = client().add<ImageButton>({kCancelAt.x, kCancelAt.y, 0, 0});
    cancel_->setImages(ButtonImages::inFolder(main.res("decrypt/Cancel/"), false));
    cancel_->setOnClick([this] { onCancel(); });
    finish_ = client().add<ImageButton>({kFinishAt.x, kFinishAt.y, 0, 0});
    finish_->setImages(ButtonImages::inFolder(main.res("decrypt/Finish/"), true));
    finish_->setOnClick([this] { onFinish(); });
    // The controls stay hidden until the unrolling ends, because their fixed positions lie below
    // the edge of a window that is still short.
    password_->setVisible(false);
    cancel_->setVisible(false);
    finish_->setVisible(false);
    // The box starts empty, so Finish starts disabled; enableTick updates it from then on.
    finish_->setEnabled(false);

    // Width of the picture, no height yet (one pixel: a window cannot be empty), its top edge on the
    // bottom edge of the main window's caption bar, centred on the bar.
    const Point mainAt = main.screenPosition();
    const Size bar = main.caption().size();
    gtk_window_set_position(gtk(), GTK_WIN_POS_NONE);
    // Half the width difference centres the window: a 420-pixel picture under a 900-pixel bar
    // starts 240 pixels from the main window's left edge. A wider picture gives a negative offset
    // and overhangs both sides equally.
    gtk_window_move(gtk(), mainAt.x + (bar.width - fullSize_.width) / 2, mainAt.y + bar.height);
    setClientSize({fullSize_.width, std::max(1, height_)});
}

CDlg_decrypt::~CDlg_decrypt() { stopTimers(); }

std::optional<PasswordAnswer> CDlg_decrypt::run() {
    // Both timers must be started before runModal, which does not return until the dialog has
    // ended.
    unrollTimer_.start(kUnrollMilliseconds, [this] { return unrollTick(); });
    enableTimer_.start(kEnableMilliseconds, [this] { return enableTick(); });
    runModal();
    stopTimers();
    if (!accepted_) return std::nullopt;
    return PasswordAnswer{logic_.password(), logic_.pageCountText()};
}

bool CDlg_decrypt::unrollTick() {
    const DecryptLogic::Unroll step = DecryptLogic::unrollStep(height_, fullSize_.height);
    height_ = step.height;
    if (step.finished) {
        password_->setVisible(true);
        cancel_->setVisible(true);
        finish_->setVisible(true);
        password_->grabFocus();
        shown_ = true;
    }
    setClientSize({fullSize_.width, std::max(1, height_)});
    client().invalidate();
    // True asks for another tick, so the unrolling goes on until the step that reports finished.
    return !step.finished;
}

bool CDlg_decrypt::enableTick() {
    // The text is polled on each tick instead of being watched for changes, so the button can lag
    // behind typing by about 100 milliseconds.
    finish_->setEnabled(DecryptLogic::finishEnabled(password_->text()));
    return true;
}

void CDlg_decrypt::stopTimers() {
    unrollTimer_.stop();
    enableTimer_.stop();
}

void CDlg_decrypt::onCancel() {
    stopTimers();
    accepted_ = false;
    endModal();
}

void CDlg_decrypt::onFinish() {
    // A wrong password returns before the timers are stopped, so Finish keeps following the text
    // during the next attempt. Any other outcome accepts the dialog, so a new outcome that must
    // keep it open needs its own branch here.
    if (logic_.finish(password_->text()) == DecryptLogic::FinishOutcome::WrongPassword) {
        messageBox(gtk(), decrypt_text::kWrongPassword, decrypt_text::kWrongPasswordCaption);
        return;
    }
    stopTimers();
    accepted_ = true;
    endModal();
}

void CDlg_decrypt::paintClient(cairo_t* cr, Size size) {
    fillRect(cr, {0, 0, size.width, size.height}, skin_colors::kWhite);
    // The white fill above is then all that is painted, without picture or texts.
    if (!logic_.paintsBackground()) return;
    background_.drawScaled(cr, {0, 0, size.width, size.height});
    if (!shown_) return;
    const Font font{"Arial Rounded MT Bold", kNamePointTenths};
    drawText(cr, logic_.fileNameText(), {font, kNameColor, HAlign::Left, false, true}, kFileNameRect);
    drawText(cr, logic_.sizeText(), {font, skin_colors::kGrey, HAlign::Left, false, true}, kSizeRect);
}
