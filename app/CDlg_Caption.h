#pragma once
// The caption bar: application icon, title, the menu button, minimize and close.

#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Panel.h"

class CDlg_Main;

class CDlg_Caption : public tessaly::ui::Panel {
public:
    // Command ids of the caption menu.
    static constexpr int kCommandPreferences = 32791;
    static constexpr int kCommandUserManual = 32779;
    static constexpr int kCommandTechnicalSupport = 32785;
    static constexpr int kCommandCheckForUpdate = 32784;
    static constexpr int kCommandProductPage = 32787;
    static constexpr int kCommandFollowUs = 32786;
    static constexpr int kCommandAbout = 32778;
    static constexpr int kCommandQuit = 32788;

    explicit CDlg_Caption(CDlg_Main& main);

    // Places the buttons for the bar's width.
    void arrange(int width);
    // Opens the caption menu under the menu button and carries out the chosen command.
    void showMenu();
    void onCommand(int command);
    // Starts the updater with the program's version and path; false when it could not be started.
    bool startUpdater();

    tessaly::ui::ImageButton& menuButton() const { return *menu_; }
    tessaly::ui::ImageButton& closeButton() const { return *close_; }

protected:
    void paint(cairo_t* cr, tessaly::ui::Size size) override;

private:
    CDlg_Main& main_;
    tessaly::ui::Image icon_;
    tessaly::ui::Label* title_;
    tessaly::ui::ImageButton* menu_;
    tessaly::ui::ImageButton* minimize_;
    tessaly::ui::ImageButton* close_;
    tessaly::ui::ImageButton* maximize_;
};

// The caption bar and the status bar share this background: the caption colour framed by a
// 1-pixel line in the border colour.
void paintBarBackground(cairo_t* cr, tessaly::ui::Size size);
