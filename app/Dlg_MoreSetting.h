#pragma once
// The preferences dialog: one check box "Open file after converted" and OK. Toggling the box takes
// effect at once for this run; OK also saves it to Settings.xml. The two values the file keeps for
// compatibility (FormatStyle, ThousandSeparator) are carried through unchanged.

#include "app/model/Settings.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/TopWindow.h"

class CDlg_Main;

class Dlg_MoreSetting : public tessaly::ui::TopWindow {
public:
    explicit Dlg_MoreSetting(CDlg_Main& main);

    // Shows the dialog until OK or close.
    void run();

    // OK: saves the values, reloads them into the main window and closes.
    void accept();
    bool openAfterConvertChecked() const { return check_->isChecked(); }

protected:
    void paintClient(cairo_t* cr, tessaly::ui::Size size) override;
    void onDialogKey(bool accept) override;

private:
    void loadValues();
    void onCheckToggled();

    CDlg_Main& main_;
    tessaly::ui::ImageButton* check_;
    tessaly::ui::Label* label_;
    tessaly::ui::ImageButton* ok_;
    // State of the hidden controls behind the compatibility values.
    bool formatFirstOption_ = true;  // the first of the hidden option pair
    int separatorEntry_ = 0;         // 0 "Separate By Comma(,)", 1 "Separate By Dot(.)"
};
