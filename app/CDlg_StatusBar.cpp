/*
 * Builds the bar's six buttons, lays them out and forwards their clicks to the main window or its
 * batch runner. The link, add, remove and clean-all buttons run from the left at their natural
 * widths, while the toggle and convert places are computed from the bar's width and height. The
 * bar keeps no batch state itself: closing and opening converted files both depend on the flags in
 * main_.Batch. The link button has an address instead of a click handler.
 */
#include "app/CDlg_StatusBar.h"

#include "app/model/AppLog.h"
#include "app/BatchRunner.h"
#include "app/CDlg_Caption.h"
#include "app/CDlg_Main.h"
#include "app/MainLayout.h"
#include "app/Messages.h"
#include "ui/MessageBox.h"
#include "platform/Shell.h"

using namespace tessaly::ui;

namespace {

constexpr int kFirstButtonLeft = 10;  // pixels from the bar's left edge to the link button
constexpr int kButtonGap = 8;         // pixels between neighbouring buttons
constexpr int kLinkGap = 8;           // pixels between the link and the add button

}  // namespace

CDlg_StatusBar::CDlg_StatusBar(CDlg_Main& main) : main_(main) {
    link_ = add<ImageButton>({});
    link_->setImages(ButtonImages::inFolder(main.res("Status/SuperLink/"), false));
    link_->setAddress(main.Links.productPage);
    add_ = add<ImageButton>({});
    add_->setImages(ButtonImages::inFolder(main.res("Status/AddFiles/"), false));
    remove_ = add<ImageButton>({});
    remove_->setImages(ButtonImages::inFolder(main.res("Status/Remove/"), true));
    cleanAll_ = add<ImageButton>({});
    cleanAll_->setImages(ButtonImages::inFolder(main.res("Status/CleanAll/"), true));
    convert_ = add<ImageButton>({});
    convert_->setImages(ButtonImages::inFolder(main.res("Status/Convert/"), true));
    toggle_ = add<ImageButton>({});
    toggle_->setImages(ButtonImages::inFolder(main.res("Status/OptionPanel/"), true));

    add_->setOnClick([this] { main_.chooseFilesToAdd(); });
    remove_->setOnClick([this] { main_.removeSelected(); });
    cleanAll_->setOnClick([this] { main_.cleanAll(); });
    toggle_->setOnClick([this] { main_.toggleOptionPanel(); });
    convert_->setOnClick([this] { main_.batchRunner().onConvertButton(); });
}

void CDlg_StatusBar::arrange(int width) {
    const int height = size().height;
    // Centres by natural height: a 24-pixel button in a 40-pixel bar gets y = 8. The rectangle
    // carries only a position; its width and height are passed as 0.
    auto centred = [height](int x, Size natural) { return Rect{x, (height - natural.height) / 2, 0, 0}; };
    int x = kFirstButtonLeft;
    place(*link_, centred(x, link_->naturalSize()));
    x += link_->naturalSize().width + kLinkGap;
    for (ImageButton* button : {add_, remove_, cleanAll_}) {
        place(*button, centred(x, button->naturalSize()));
        x += button->naturalSize().width + kButtonGap;
    }
    const StatusButtonPlaces places =
        placeStatusButtons(width, height, toggle_->naturalSize(), convert_->naturalSize());
    place(*toggle_, places.toggle);
    place(*convert_, places.convert);
}

void CDlg_StatusBar::setItemControlsEnabled(bool enabled) {
    for (ImageButton* button : {remove_, cleanAll_, convert_, toggle_}) button->setEnabled(enabled);
}

bool CDlg_StatusBar::mayClose() {
    // A value of 1 means no batch runs, so the close goes ahead without a question.
    if (main_.Batch.ConverterIdle.load() == 1) return true;
    const MessageResult answer =
        messageBox(main_.gtk(), "It's conveting now,Do you want to Exit now?\nClick ok to exit", "Warning",
                   MessageButtons::OkCancel, MessageIcon::Warning);
    if (answer == MessageResult::Ok) {
        // The request is set before the waiter starts, so the waiter begins with the stop already
        // asked for. Both answers then fall through to false, because the batch may still be
        // working.
        main_.Batch.ExitRequested = 1;
        logInfo("Exit requested during a conversion; waiting for the batch to stop");
        main_.startExitWaiter();
    }
    return false;
}

std::intptr_t CDlg_StatusBar::handleMessage(const Message& message) {
    // Returns 0 for a message that is not handled here and 1 for WM_OPEN_CONVERTED, even when the
    // option is off or the path is empty and nothing is opened.
    if (message.id != WM_OPEN_CONVERTED) return 0;
    if (main_.Batch.OpenAfterConvert.load() && !message.text.empty()) {
        logConversion("Opening the converted file " + message.text);
        tessaly::platform::openWithDesktop(message.text);
    }
    return 1;
}

void CDlg_StatusBar::paint(cairo_t* cr, Size size) { paintBarBackground(cr, size); }
