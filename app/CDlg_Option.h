#pragma once
// The option panel at the right of the main window: the preview of the selected file's first page with
// its name and page line, the output format, the page range and the output directory. Changing a
// control writes the value into the selected row of the file list, from where the batch worker takes it.

#include <string>

#include "ui/ComboBox.h"
#include "ui/EditBox.h"
#include "ui/Image.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Panel.h"

class CDlg_Main;

class CDlg_Option : public tessaly::ui::Panel {
public:
    // The folder browser's prompt.
    static constexpr const char* kBrowsePrompt = "请选择结果目录：";

    explicit CDlg_Option(CDlg_Main& main);

    // Enables or disables the controls that act on list rows.
    void setItemControlsEnabled(bool enabled);

    // --- Preview ---
    // No-preview state: grey frame with the placeholder, texts cleared, the picture dropped.
    void clearPreview();
    bool noPreview() const { return noPreview_; }
    void setNoPreview(bool noPreview);
    void setPreviewTexts(std::string fileName, std::string pageText);
    const std::string& fileNameText() const { return fileNameText_; }
    const std::string& pageText() const { return pageText_; }
    // Renders the first page of the file at `path` (password `password`) into the preview. When the
    // document cannot be rendered the preview keeps what it showed. True when a new picture was made.
    bool showPreview(const std::string& path, const std::string& password);
    bool hasPreviewPicture() const { return !preview_.empty(); }
    const tessaly::ui::Rect& previewRect() const { return previewRect_; }
    static tessaly::ui::Rect previewFrame();

    // --- Controls set from a selected row, and reset ---
    // Sets the page-range controls from a row's typed range and the format list from its key.
    void showRowSettings(const std::string& typedRange, const std::string& formatKey);
    // Format list back to its first entry.
    void selectFirstFormat();
    // After "Clean all": range "1", first format, texts empty, "Apply to All" off, "All Pages" on,
    // "Custom" off, range box disabled.
    void resetAfterCleanAll();

    // --- Output directory ---
    // Takes the range and the output directory from their boxes.
    void readControls();
    // The output directory shared by all rows (as typed or chosen; Browse leaves it ending in '/').
    const std::string& outputDirectory() const { return outputDirectory_; }
    // Runs the folder browser; true when a folder was chosen.
    bool browseOutputDirectory();
    // Creates the output directory and opens it.
    void revealOutputDirectory();
    // Before a batch: reads the controls and, when the output directory does not exist, runs the
    // folder browser first. Returns the output directory to use.
    std::string outputDirectoryForBatch();

    // Controls, for the main window and tests.
    tessaly::ui::ImageButton& preferenceButton() const { return *preference_; }
    tessaly::ui::ImageButton& allPagesButton() const { return *allPages_; }
    tessaly::ui::ImageButton& customButton() const { return *custom_; }
    tessaly::ui::ImageButton& applyToAllButton() const { return *applyToAll_; }
    tessaly::ui::EditBox& rangeBox() const { return *range_; }
    tessaly::ui::ComboBox& formatList() const { return *format_; }

protected:
    void paint(cairo_t* cr, tessaly::ui::Size size) override;

private:
    void onFormatChanged();
    void onApplyToAllClicked();
    void onAllPagesClicked();
    void onCustomClicked();
    void onRangeFocusIn();
    void onRangeChanged();
    void onRangeFocusOut();
    // The first selected row, or -1.
    int selectedRow() const;
    void setOutputDirectory(std::string directory);

    CDlg_Main& main_;
    tessaly::ui::Image placeholder_;
    bool noPreview_ = true;
    std::string fileNameText_;
    std::string pageText_;
    std::string rangeText_{"1"};
    std::string outputDirectory_;
    tessaly::ui::Image preview_;
    tessaly::ui::Rect previewRect_;
    int rangeRow_ = -1;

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
