#pragma once
// The about box: the program's picture, its name and its version, and OK. Modal over the main window;
// OK and the window's close request both close it.

#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/TopWindow.h"

class CDlg_Main;

class CAboutDlg : public tessaly::ui::TopWindow {
public:
    static constexpr const char* kCaption = "About Kestrane";

    explicit CAboutDlg(CDlg_Main& main);

    // Shows the dialog until OK or close.
    void run() { runModal(); }

    const tessaly::ui::Label& versionLabel() const { return *version_; }

protected:
    void paintClient(cairo_t* cr, tessaly::ui::Size size) override;
    void onDialogKey(bool accept) override;

private:
    tessaly::ui::Image picture_;
    tessaly::ui::Label* name_;
    tessaly::ui::Label* version_;
    tessaly::ui::ImageButton* ok_;
};

// "Version :" followed by the program's version.
std::string aboutVersionText();
