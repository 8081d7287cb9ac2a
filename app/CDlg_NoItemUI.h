#pragma once
// Shown in the list's place while the list is empty: a document picture, "Drag files here to get
// started" and "Or click here to" followed by the "Add files..." button.

#include "ui/ImageButton.h"
#include "ui/Panel.h"
#include "ui/Text.h"

class CDlg_Main;

class CDlg_NoItemUI : public tessaly::ui::Panel {
public:
    explicit CDlg_NoItemUI(CDlg_Main& main);

    // Places the button for the panel's size.
    void arrange(tessaly::ui::Size size);
    tessaly::ui::ImageButton& addButton() const { return *add_; }

protected:
    void paint(cairo_t* cr, tessaly::ui::Size size) override;

private:
    // Bottom edge of the document picture for a panel of this size.
    int pictureBottom(tessaly::ui::Size size) const;

    CDlg_Main& main_;
    tessaly::ui::Image picture_;
    tessaly::ui::Font font_;
    tessaly::ui::ImageButton* add_;
};
