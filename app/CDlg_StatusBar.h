#pragma once
// The status bar with the action buttons: the product page link, add, remove, clean all, convert
// and the option-panel toggle. It also receives WM_OPEN_CONVERTED and decides whether the program
// may close while a batch runs.

#include "ui/ImageButton.h"
#include "ui/MessageQueue.h"
#include "ui/Panel.h"

class CDlg_Main;

class CDlg_StatusBar : public tessaly::ui::Panel, public tessaly::ui::MessageTarget {
public:
    explicit CDlg_StatusBar(CDlg_Main& main);

    void arrange(int width);
    // Enables or disables the buttons that need list rows (remove, clean all, convert, the option-panel toggle).
    void setItemControlsEnabled(bool enabled);
    // True when no batch runs. Otherwise asks whether to stop the batch and exit; on OK the batch is
    // asked to stop and the window closes by itself once it has. Either way this close is refused.
    bool mayClose();

    std::intptr_t handleMessage(const tessaly::ui::Message& message) override;

    tessaly::ui::ImageButton& toggleButton() const { return *toggle_; }
    tessaly::ui::ImageButton& convertButton() const { return *convert_; }
    tessaly::ui::ImageButton& addButton() const { return *add_; }
    tessaly::ui::ImageButton& removeButton() const { return *remove_; }
    tessaly::ui::ImageButton& cleanAllButton() const { return *cleanAll_; }

protected:
    void paint(cairo_t* cr, tessaly::ui::Size size) override;

private:
    CDlg_Main& main_;
    tessaly::ui::ImageButton* link_;
    tessaly::ui::ImageButton* add_;
    tessaly::ui::ImageButton* remove_;
    tessaly::ui::ImageButton* cleanAll_;
    tessaly::ui::ImageButton* convert_;
    tessaly::ui::ImageButton* toggle_;
};
