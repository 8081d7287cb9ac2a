#pragma once
// The preferences dialog: the check box "Open file after converted", the check box "Recognise text
// on scanned pages" with the recognition languages below it, the check box "Make PowerPoint
// tables", and OK. Toggling "Open file after converted" takes effect at once for this run; the
// recognition and table choices take effect when OK saves them, from the next batch on. OK saves
// every value to Settings.xml; languages that are not a well-formed list are not saved (the hint
// under the box says so and the saved ones stay). The two values the file keeps for compatibility
// (FormatStyle, ThousandSeparator) are carried through unchanged.

#include <string>

#include "app/model/Settings.h"
#include "ui/EditBox.h"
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
    // The languages box and its label follow the recognition check box.
    void showRecognitionEnabled();
    // The hint under the languages box: an example, or why the typed text will not be saved.
    void showLanguagesHint();

    CDlg_Main& main_;
    tessaly::ui::ImageButton* check_;
    tessaly::ui::Label* label_;
    tessaly::ui::ImageButton* recognise_;
    tessaly::ui::Label* recogniseLabel_;
    tessaly::ui::Label* languagesLabel_;
    tessaly::ui::EditBox* languages_;
    tessaly::ui::Label* languagesHint_;
    tessaly::ui::ImageButton* tables_;
    tessaly::ui::Label* tablesLabel_;
    tessaly::ui::ImageButton* ok_;
    // The languages as last read; kept when the typed text is not a well-formed list.
    std::string savedLanguages_;
    // State of the hidden controls behind the compatibility values.
    bool formatFirstOption_ = true;  // the first of the hidden option pair
    int separatorEntry_ = 0;         // 0 "Separate By Comma(,)", 1 "Separate By Dot(.)"
};
