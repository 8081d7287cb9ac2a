#pragma once
// The option panel at the right of the main window: the preview area with the selected file's name
// and page line, the output format, the page range and the output directory. This class builds the
// panel, paints it and keeps its controls' enabled state; the row-editing behaviour and the preview
// picture arrive with the file list.

#include <string>

#include "app/ui/ComboBox.h"
#include "app/ui/EditBox.h"
#include "app/ui/ImageButton.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"

class CDlg_Main;

class CDlg_Option : public tessaly::ui::Panel {
public:
    explicit CDlg_Option(CDlg_Main& main);

    // Enables or disables the controls that act on list rows.
    void setItemControlsEnabled(bool enabled);

    // No-preview state: grey frame with the placeholder, texts cleared.
    void clearPreview();
    bool noPreview() const { return noPreview_; }

    // The output directory shared by all rows, ending in '/'.
    const std::string& outputDirectory() const { return outputDirectory_; }

    tessaly::ui::ImageButton& preferenceButton() const { return *preference_; }

protected:
    void paint(cairo_t* cr, tessaly::ui::Size size) override;

private:
    CDlg_Main& main_;
    tessaly::ui::Image placeholder_;
    bool noPreview_ = true;
    std::string fileNameText_;
    std::string pageText_;
    std::string outputDirectory_;

    tessaly::ui::ImageButton* applyToAll_;
    tessaly::ui::ComboBox* format_;
    tessaly::ui::ImageButton* preference_;
    tessaly::ui::ImageButton* allPages_;
    tessaly::ui::ImageButton* custom_;
    tessaly::ui::EditBox* range_;
    tessaly::ui::Label* hint_;
    tessaly::ui::EditBox* outputBox_;
    tessaly::ui::ImageButton* browse_;
    tessaly::ui::ImageButton* reveal_;
};
