/*
 * Builds the caption bar and carries out its buttons and menu. The constructor creates the
 * controls without positions; arrange places them once the bar has its height, and again on each
 * relayout of the main window. A click on the menu button runs showMenu, which waits for a choice
 * and passes its id to onCommand. From there a command goes to the main window, the desktop's
 * handlers, the about box or, through startUpdater, a separate updater process.
 */
#include "app/CDlg_Caption.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "app/model/AppLog.h"
#include "app/CAboutDlg.h"
#include "app/CDlg_Main.h"
#include "app/MainLayout.h"
#include "app/Skin.h"
#include "app/model/UpdaterLaunch.h"
#include "ui/MessageBox.h"
#include "ui/PopupMenu.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"

using namespace tessaly::ui;

namespace {

constexpr int kIconLeft = 12;             // pixels from the bar's left edge to the icon
constexpr int kTitleGap = 8;              // pixels between the icon and the title
constexpr int kTitleWidth = 200;          // room for the title
constexpr int kButtonTop = 1;             // the buttons sit inside the bar's frame
constexpr int kCaptionPointTenths = 120;  // every caption control uses a 12-point font
constexpr int kMenuRaise = 5;             // the menu opens this many pixels above the button's bottom edge
constexpr const char* kManualPath = "Res/Operation manual/manual.html";  // below the data folder
constexpr const char* kSupportMailQuery = "?subject=Hello&Body=This is a test";

// The running executable's full path; "" when it cannot be read.
std::string executablePath() {
    char path[4096];
    // readlink writes no terminating zero, so one byte less than the buffer is asked for and the
    // string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // A failed call returns -1 and ends up as "", which startUpdater treats as a failed start.
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}  // namespace

void paintBarBackground(cairo_t* cr, Size size) {
    // The fill comes first; drawn after the frame, it would cover the border line.
    fillRect(cr, {0, 0, size.width, size.height}, skin_colors::kCaption);
    drawFrame(cr, {0, 0, size.width, size.height}, skin_colors::kBorder);
}

// The main window must have set ResourceFolder and FaceName before this runs, since the images and
// the title font are taken from them here; CDlg_Main::initialize does so before it creates the
// panels.
CDlg_Caption::CDlg_Caption(CDlg_Main& main) : main_(main), icon_(Image::load(main.res("Icons/157.png"))) {
    const Font captionFont{main.FaceName, kCaptionPointTenths};
    title_ = add<Label>({}, "Tessaly", TextStyle{captionFont, skin_colors::kLabel, HAlign::Left, true});
    menu_ = add<ImageButton>({});
    menu_->setImages(ButtonImages::inFolder(main.res("Caption/Option/"), false));
    minimize_ = add<ImageButton>({});
    minimize_->setImages(ButtonImages::inFolder(main.res("Caption/Min/"), false));
    close_ = add<ImageButton>({});
    close_->setImages(ButtonImages::inFolder(main.res("Caption/Exit/"), false));
    maximize_ = add<ImageButton>({});
    maximize_->setImages(ButtonImages::inFolder(main.res("Caption/Max/"), true));
    maximize_->setVisible(false);  // the window is never maximized
    maximize_->setEnabled(false);

    menu_->setOnClick([this] { showMenu(); });
    minimize_->setOnClick([this] { gtk_window_iconify(main_.gtk()); });
    close_->setOnClick([this] { main_.requestClose(); });
}

void CDlg_Caption::arrange(int width) {
    // Without an icon the title keeps the place it would have beside one 24 pixels wide: 12 + 24 +
    // 8 puts it at x = 44.
    const int iconSize = icon_.empty() ? 24 : icon_.width();
    // Read from the bar itself, so the bar has to be placed before arrange is called, as
    // CDlg_Main::relayout does.
    const int barHeight = size().height;
    place(*title_, {kIconLeft + iconSize + kTitleGap, 0, kTitleWidth, barHeight});
    // All the places are worked out from the close button's size, so the button images are
    // expected to match it.
    const CaptionButtonPlaces places = placeCaptionButtons(width, close_->naturalSize(), kButtonTop);
    place(*close_, places.close);
    place(*minimize_, places.minimize);
    place(*menu_, places.menu);
    // Shares the menu button's place, which causes no overlap because this button stays hidden and
    // disabled.
    place(*maximize_, places.menu);
}

void CDlg_Caption::paint(cairo_t* cr, Size size) {
    paintBarBackground(cr, size);
    // Centres the icon vertically: in a bar 42 pixels high, an icon of 24 starts at (42 - 24) / 2
    // = 9.
    icon_.draw(cr, kIconLeft, (size.height - icon_.height()) / 2);
}

void CDlg_Caption::showMenu() {
    MenuSkin skin{main_.res("Caption/menu/menu_left_bg.png"), main_.res("Caption/menu/menu_right_bg.png"),
                  main_.res("Caption/menu/menu_selected.png"), main_.res("Caption/menu/menu_separtor.png"), 2};
    PopupMenu menu(skin, main_.MainFont);
    menu.addItem(kCommandPreferences, "Preferences...", main_.res("Caption/menu/advanced.png"));
    menu.addItem(kCommandUserManual, "User Manual", main_.res("Caption/menu/manual.png"));
    menu.addItem(kCommandTechnicalSupport, "Technical Support", main_.res("Caption/menu/feedback.png"));
    menu.addSeparator();
    menu.addItem(kCommandCheckForUpdate, "Check For Update...", main_.res("Caption/menu/update.png"));
    menu.addItem(kCommandProductPage, "Visit Product Page", main_.res("Caption/menu/website.png"));
    menu.addSeparator();
    menu.addItem(kCommandFollowUs, "Follow Us", main_.res("Caption/menu/followus.png"));
    menu.addItem(kCommandAbout, "About Kestrane", main_.res("Caption/menu/about.png"));
    menu.addItem(kCommandQuit, "Quit this App", main_.res("Caption/menu/quit.png"));
    int originX = 0, originY = 0;
    // The menu is placed in screen coordinates, so the button's origin on the screen is needed
    // rather than its position in the bar.
    gdk_window_get_origin(gtk_widget_get_window(menu_->gtk()), &originX, &originY);
    // With the button's origin at y = 100 and a height of 30, the menu opens at 100 + 30 - 5 =
    // 125.
    const int chosen = menu.track(main_.gtk(), {originX, originY + menu_->size().height - kMenuRaise});
    // A result of 0 means that nothing was chosen, so no command may use 0 as its id.
    if (chosen) onCommand(chosen);
}

void CDlg_Caption::onCommand(int command) {
    switch (command) {
        case kCommandPreferences: main_.showPreferences(); break;
        case kCommandUserManual: {
            // The two parts are joined without a separator, so ResourceFolder has to end with a
            // slash.
            const std::string manual = main_.ResourceFolder + kManualPath;
            if (!tessaly::platform::fileExists(manual))
                messageBox(main_.gtk(), "manual.html file has not exist,please contact kestrane", "Tessaly",
                           MessageButtons::Ok, MessageIcon::None);
            // The desktop's handler for HTML shows it; it reports a missing file itself.
            tessaly::platform::openWithDesktop(manual);
            break;
        }
        case kCommandTechnicalSupport:
            tessaly::platform::openWithDesktop("mailto:" + main_.Links.supportEmail + kSupportMailQuery);
            break;
        // The result is not used here; a failed start shows only in the log.
        case kCommandCheckForUpdate: startUpdater(); break;
        case kCommandProductPage: tessaly::platform::openWithDesktop(main_.Links.productPage); break;
        case kCommandFollowUs: tessaly::platform::openWithDesktop(main_.Links.socialPage); break;
        case kCommandAbout: {
            // The box lives on the stack for this case only: run returns when it is closed, and it
            // is destroyed right after.
            CAboutDlg about(main_);
            about.run();
            break;
        }
        case kCommandQuit: main_.requestClose(); break;
        default: break;
    }
}

bool CDlg_Caption::startUpdater() {
    // Both the updater's path and its arguments are derived from this path. If it is empty, the
    // test before spawnDetached skips the launch and the result is false.
    const std::string exe = executablePath();
    const std::string updater = updaterPathFor(exe);
    // An installation without an update address still starts the updater, which says so.
    const std::vector<std::string> arguments =
        updaterArguments(updaterVersionArgument(TESSALY_VERSION), exe, main_.Links.updateManifest);
    // Not waited for: the updater ends this program itself when it installs an update.
    const bool started = !exe.empty() && tessaly::platform::spawnDetached(updater, arguments);
    logInfo(started ? "Started the updater " + updater : "Could not start the updater " + updater);
    return started;
}
