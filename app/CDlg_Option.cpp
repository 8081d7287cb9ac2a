/*
 * Builds the option panel's controls, passes what the user does with them on to the file list, and
 * paints the preview. A control's callback updates the paired check buttons, copies the edit boxes
 * into rangeText_ and outputDirectory_ where needed, lets an option_rules function work on the
 * list's model, then repaints the list. In the other direction, showRowSettings, setPreviewTexts
 * and showPreview load the panel from values the caller supplies. The output directory belongs to
 * the panel, not to a row, and outputDirectoryForBatch hands it out. The constructor reads the
 * main window's MainFont, so that has to be set beforehand.
 */
#include "app/CDlg_Option.h"

#include "app/CDlg_Main.h"
#include "app/CSkinListCtrl.h"
#include "app/model/OptionRules.h"
#include "app/PagePreview.h"
#include "app/Skin.h"
#include "ui/TopWindow.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Shell.h"

using namespace tessaly::ui;

namespace {

// Panel geometry in pixels (the panel is 249 wide).
constexpr int kMargin = 14;                       // left and right margin of every row
constexpr int kContentWidth = 249 - 2 * kMargin;  // 221
constexpr int kLabelHeight = 18;
constexpr int kEditHeight = 24;
// The rows are absolute positions, so making one taller means moving those below it by hand. For
// example, the range box ends at 348 + 24 = 372 and the hint starts at 373.
constexpr Rect kPreviewHeading{kMargin, 8, 120, kLabelHeight};
constexpr Rect kPreviewFrame{kMargin, 30, kContentWidth, 148};  // control 1021
constexpr Rect kFileNameText{kMargin, 182, kContentWidth, 16};  // control 1005
constexpr Rect kPageText{kMargin, 199, kContentWidth, 16};      // control 1006
constexpr int kSeparatorTop = 222;                              // top edge of control 1030
constexpr Rect kOptionsHeading{kMargin, 230, 120, kLabelHeight};
constexpr Rect kFormatLabel{kMargin, 254, 120, kLabelHeight};
constexpr Rect kFormatBox{kMargin, 274, kContentWidth, kEditHeight};
constexpr Rect kRangeLabel{kMargin, 306, 120, kLabelHeight};
constexpr int kRangeChecksTop = 326;
constexpr Rect kRangeBox{kMargin, 348, kContentWidth, kEditHeight};
constexpr Rect kHint{kMargin, 373, kContentWidth, 16};
constexpr Rect kOutputLabel{kMargin, 394, 160, kLabelHeight};
constexpr Rect kOutputBox{kMargin, 414, kContentWidth, kEditHeight};
constexpr int kOutputButtonsTop = 444;
// The text at start comes from rangeText_'s own initializer in the header, so both literals have
// to change together.
constexpr std::string_view kDefaultRangeText = "1";  // the range box's text at start and after "Clean all"
constexpr int kFormatItemHeight = 19;                // the format list's rows
constexpr int kComboFrameEdge = 3;
constexpr int kPlaceholderInset = 3;        // the placeholder is centred in the frame shrunk by this
constexpr double kFrameCornerRadius = 5.5;  // 11 x 11 corners
constexpr double kFramePenWidth = 2;

constexpr Color kButtonFace{240, 240, 240};  // background while nothing is previewed
constexpr Color kPreviewBackground{252, 252, 252};
constexpr Color kFramePen{200, 200, 200};
constexpr Color kFrameEmpty{227, 227, 227};
constexpr Color kFrameFilled{245, 245, 245};

// Cairo centres a stroke on its path, so the path is inset by half the pen to keep the border
// inside `r`. With x = 14, width 221 and pen 2, the path runs from 15 to 234 and the stroke covers
// 14 to 235.
void roundedFrame(cairo_t* cr, const Rect& r, double radius, Color fill, Color pen, double penWidth) {
    const double inset = penWidth / 2;
    const double x = r.x + inset, y = r.y + inset, w = r.width - penWidth, h = r.height - penWidth;
    // Without a new sub-path, the first arc would be joined by a line to any current point left in
    // `cr`.
    cairo_new_sub_path(cr);
    // Only the corners are drawn explicitly; cairo joins each arc to the end of the one before,
    // which gives the straight sides.
    cairo_arc(cr, x + w - radius, y + radius, radius, -G_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, G_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, G_PI / 2, G_PI);
    cairo_arc(cr, x + radius, y + radius, radius, G_PI, 3 * G_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, fill.r / 255.0, fill.g / 255.0, fill.b / 255.0);
    // The path is preserved because the stroke below uses it again.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, pen.r / 255.0, pen.g / 255.0, pen.b / 255.0);
    cairo_set_line_width(cr, penWidth);
    cairo_stroke(cr);
}

// An empty name becomes "/", which revealOutputDirectory relies on to detect an empty box.
// "/tmp/out" becomes "/tmp/out/", and a name already ending in a slash is unchanged.
std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

CDlg_Option::CDlg_Option(CDlg_Main& main)
    : main_(main), placeholder_(Image::load(main.res("NoItemUI/default_eye.png"))) {
    const Font& font = main.MainFont;
    const TextStyle labelStyle{font, skin_colors::kLabel, HAlign::Left, true};
    // A copy, so that setting bold does not change the main window's font.
    Font headingFont = font;
    headingFont.bold = true;
    const TextStyle headingStyle{headingFont, skin_colors::kLabel, HAlign::Left, true};

    add<Label>(kPreviewHeading, "Preview", headingStyle);
    add<Label>(kOptionsHeading, "Options", headingStyle);
    add<Label>(kFormatLabel, "Output Format:", labelStyle);
    add<Label>(kRangeLabel, "Page Range:", labelStyle);
    add<Label>(kOutputLabel, "Output Directory:", labelStyle);
    hint_ = add<Label>(kHint, "E.g. 1,5,3-12", TextStyle{font, skin_colors::kGrey, HAlign::Left, true});

    applyToAll_ = add<ImageButton>({});
    applyToAll_->setImages(ButtonImages::inFolder(main.res("Option/Apply to All/"), true));
    applyToAll_->setMode(ImageButton::Mode::Check);
    const Size applySize = applyToAll_->naturalSize();
    // Right-aligned by subtracting the button's own width: a picture 80 wide would start at 14 +
    // 221 - 80 = 155.
    place(*applyToAll_, {kMargin + kContentWidth - applySize.width, kFormatLabel.y, 0, 0});
    applyToAll_->setOnClick([this] { onApplyToAllClicked(); });

    const std::string combo = main.res("Option/ComboBox/");
    format_ = add<ComboBox>(
        kFormatBox,
        ComboSkin{combo + "frameBorderEffect_normalDraw.png", combo + "frameBorderEffect_mouseDownDraw.png",
                  kComboFrameEdge, combo + "inputbtn_normal.png", combo + "inputbtn_highlight.png",
                  combo + "inputbtn_down.png", combo + "inputbtn_disable.png"},
        font, kFormatItemHeight);
    format_->addEntry("Microsoft PowerPoint(.pptx)", combo + "xlsx.png");
    // Selected before the callback is installed, so this cannot run onFormatChanged, which needs
    // the main window's list.
    format_->setSelection(0);
    format_->setOnSelectionChanged([this] { onFormatChanged(); });

    preference_ = add<ImageButton>({});
    preference_->setImages(ButtonImages::inFolder(main.res("Option/Preference/"), true));
    const Size gear = preference_->naturalSize();
    // Centred vertically on the "Options" heading: a picture 16 high gets y = 230 + (18 - 16) / 2
    // = 231.
    place(*preference_,
          {kMargin + kContentWidth - gear.width, kOptionsHeading.y + (kLabelHeight - gear.height) / 2, 0, 0});
    preference_->setOnClick([this] { main_.showPreferences(); });

    allPages_ = add<ImageButton>({});
    allPages_->setImages(ButtonImages::inFolder(main.res("Option/All Pages/"), true));
    allPages_->setMode(ImageButton::Mode::Check);
    // "All Pages" and "Custom" are independent check buttons; the code here and in the handlers
    // keeps exactly one of them checked.
    allPages_->setChecked(true);
    place(*allPages_, {kMargin, kRangeChecksTop, 0, 0});
    custom_ = add<ImageButton>({});
    custom_->setImages(ButtonImages::inFolder(main.res("Option/Custom/"), true));
    custom_->setMode(ImageButton::Mode::Check);
    place(*custom_, {kMargin + kContentWidth / 2, kRangeChecksTop, 0, 0});
    allPages_->setOnClick([this] { onAllPagesClicked(); });
    custom_->setOnClick([this] { onCustomClicked(); });

    range_ = add<EditBox>(kRangeBox, font);
    // The text is set before the callbacks are installed. onRangeChanged calls readControls, which
    // uses outputBox_, and that box is not created until further down.
    range_->setText(rangeText_);
    range_->setOnFocusIn([this] { onRangeFocusIn(); });
    range_->setOnChanged([this] { onRangeChanged(); });
    range_->setOnFocusOut([this] { onRangeFocusOut(); });

    const std::string documents = tessaly::platform::documentsFolder();
    outputBox_ = add<EditBox>(kOutputBox, font);
    // The concatenation expects the documents folder to end in a slash. The directory is only
    // named here; revealOutputDirectory creates it when asked.
    setOutputDirectory(documents.empty() ? std::string() : documents + "Kestrane/Tessaly/");

    browse_ = add<ImageButton>({});
    browse_->setImages(ButtonImages::inFolder(main.res("Option/Brown/"), true));
    place(*browse_, {kMargin, kOutputButtonsTop, 0, 0});
    browse_->setOnClick([this] { browseOutputDirectory(); });
    reveal_ = add<ImageButton>({});
    reveal_->setImages(ButtonImages::inFolder(main.res("Option/Reveal/"), true));
    place(*reveal_, {kMargin + kContentWidth - reveal_->naturalSize().width, kOutputButtonsTop, 0, 0});
    reveal_->setOnClick([this] { revealOutputDirectory(); });
}

// Enabling includes the range box even while "All Pages" is checked; giving it the focus then
// switches to "Custom" through onRangeFocusIn.
void CDlg_Option::setItemControlsEnabled(bool enabled) {
    // The element type is spelled out because the pointers have different classes, so a plain
    // braced list could not be deduced.
    for (Widget* control : std::initializer_list<Widget*>{browse_, reveal_, applyToAll_, format_, range_, outputBox_,
                                                          allPages_, custom_, preference_})
        control->setEnabled(enabled);
}

// --- Preview ---

Rect CDlg_Option::previewFrame() { return kPreviewFrame; }

void CDlg_Option::clearPreview() {
    noPreview_ = true;
    fileNameText_.clear();
    pageText_.clear();
    preview_ = Image();
    previewRect_ = {};
    invalidate();
}

// Changes only the background and frame colours. The texts and picture stay, and paint still draws
// a picture that is present; clearPreview drops them.
void CDlg_Option::setNoPreview(bool noPreview) {
    noPreview_ = noPreview;
    invalidate();
}

void CDlg_Option::setPreviewTexts(std::string fileName, std::string pageText) {
    fileNameText_ = std::move(fileName);
    pageText_ = std::move(pageText);
    invalidate(kFileNameText);
    invalidate(kPageText);
}

// Renders into a local picture first, so a failure leaves the old picture and its rectangle
// together. The no-preview flag is not touched, so the caller sets the colours with setNoPreview.
bool CDlg_Option::showPreview(const std::string& path, const std::string& password) {
    Image picture = renderPreviewPage(path, password);
    if (picture.empty()) return false;
    // Has to come before the move, which takes the picture whose size is needed here.
    previewRect_ = fitPreview(kPreviewFrame, picture.width(), picture.height());
    preview_ = std::move(picture);
    invalidate();
    return true;
}

// --- Controls from a row ---

void CDlg_Option::showRowSettings(const std::string& typedRange, const std::string& formatKey) {
    // The row's typed range alone decides which of the two check buttons is on.
    const option_rules::RangeControls controls = option_rules::rangeControlsFor(typedRange);
    allPages_->setChecked(controls.allPages);
    custom_->setChecked(controls.custom);
    // In the "All Pages" case the box keeps its earlier text and enabled state.
    if (controls.custom) {
        range_->setEnabled(true);
        rangeText_ = controls.rangeText;
        range_->setText(rangeText_);
    }
    const int entry = option_rules::formatEntryForKey(formatKey);
    // An entry past the end of the list falls back to the first: with one entry loaded, index 1
    // selects 0.
    format_->setSelection(entry < format_->count() ? entry : 0);
}

void CDlg_Option::selectFirstFormat() { format_->setSelection(0); }

// The output directory, the preview picture and the no-preview flag are left as they are;
// clearPreview handles the last two.
void CDlg_Option::resetAfterCleanAll() {
    rangeText_ = std::string(kDefaultRangeText);
    range_->setText(rangeText_);
    format_->setSelection(0);
    fileNameText_.clear();
    pageText_.clear();
    applyToAll_->setChecked(false);
    allPages_->setChecked(true);
    custom_->setChecked(false);
    range_->setEnabled(false);
    invalidate();
}

// With several rows selected, the page-range handlers pass on just this one.
int CDlg_Option::selectedRow() const { return main_.list().model().firstSelected(); }

// --- Format ---

void CDlg_Option::onFormatChanged() {
    // The "Apply to All" state goes along with the key, so the rule function decides which rows
    // receive the format.
    option_rules::formatChosen(main_.list().model(), option_rules::formatKeyForEntry(format_->selection()),
                               applyToAll_->isChecked());
    main_.list().invalidate();
}

void CDlg_Option::onApplyToAllClicked() {
    // Turning the option off changes no row; formats already given stay.
    if (!applyToAll_->isChecked()) return;
    option_rules::applyToAllTurnedOn(main_.list().model(), option_rules::formatKeyForEntry(format_->selection()));
    main_.list().invalidate();
}

// --- Page range ---

void CDlg_Option::onAllPagesClicked() {
    // Set explicitly because a click on a check button can also turn it off; clicking the checked
    // one again would otherwise leave neither on.
    allPages_->setChecked(true);
    custom_->setChecked(false);
    option_rules::allPagesChosen(main_.list().model(), selectedRow());
    main_.list().invalidate();
}

void CDlg_Option::onCustomClicked() {
    custom_->setChecked(true);
    allPages_->setChecked(false);
    // Refreshes rangeText_ so that the row receives what the box holds now.
    readControls();
    option_rules::customChosen(main_.list().model(), selectedRow(), rangeText_);
    main_.list().invalidate();
}

void CDlg_Option::onRangeFocusIn() {
    readControls();
    const int row = selectedRow();
    option_rules::rangeBoxFocused(main_.list().model(), row, rangeText_);
    custom_->setChecked(true);
    allPages_->setChecked(false);
    // Remembers the row being edited, because the selection may have moved by the time the box
    // loses the focus. If row 2 is selected here and the user then clicks row 5, onRangeFocusOut
    // still passes 2.
    rangeRow_ = row;
    main_.list().invalidate();
}

void CDlg_Option::onRangeChanged() {
    readControls();
    // Uses the current selection, unlike onRangeFocusOut, which uses the row remembered at
    // focus-in.
    option_rules::rangeBoxChanged(main_.list().model(), selectedRow(), rangeText_);
    main_.list().invalidate();
}

void CDlg_Option::onRangeFocusOut() {
    readControls();
    option_rules::rangeBoxLeft(main_.list().model(), rangeRow_, rangeText_);
    main_.list().invalidate();
}

// --- Output directory ---

void CDlg_Option::readControls() {
    // The output box has no change callback, so text typed there reaches outputDirectory_ only
    // through this method. It is taken as typed, without adding a slash.
    rangeText_ = range_->text();
    outputDirectory_ = outputBox_->text();
}

// Field and box are set together; otherwise the next readControls would overwrite the new
// directory with the box's old text.
void CDlg_Option::setOutputDirectory(std::string directory) {
    outputDirectory_ = std::move(directory);
    outputBox_->setText(outputDirectory_);
}

// Blocks until the dialog is answered. Cancelling returns false and leaves the directory
// unchanged.
bool CDlg_Option::browseOutputDirectory() {
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(kBrowsePrompt, main_.gtk(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_create_folders(chooser, TRUE);
    // A directory that does not exist yet is not offered as the starting folder.
    if (tessaly::platform::isDirectory(outputDirectory_))
        gtk_file_chooser_set_current_folder(chooser, outputDirectory_.c_str());
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // GTK may return null even after OK, which counts as nothing chosen. The returned name
        // belongs to the caller, hence the g_free once it has been copied.
        if (gchar* folder = gtk_file_chooser_get_filename(chooser)) {
            setOutputDirectory(withTrailingSlash(folder));
            g_free(folder);
            chosen = true;
        }
    }
    // gtk_dialog_run does not destroy the dialog, so this is needed after a cancel as well.
    gtk_widget_destroy(dialog);
    return chosen;
}

void CDlg_Option::revealOutputDirectory() {
    readControls();
    const std::string folder = withTrailingSlash(outputDirectory_);
    if (folder == "/") return;  // nothing was typed
    // Created first, since the default or a typed directory may not exist yet.
    tessaly::platform::makeDirectories(folder);
    tessaly::platform::openWithDesktop(folder);
}

// The browser's result is not checked: after a cancel the text from the box is returned, so
// callers can receive an empty name or a missing folder. A typed name may also lack the final
// slash.
std::string CDlg_Option::outputDirectoryForBatch() {
    readControls();
    if (!tessaly::platform::isDirectory(outputDirectory_)) browseOutputDirectory();
    return outputDirectory_;
}

// --- Painting ---

void CDlg_Option::paint(cairo_t* cr, Size size) {
    fillRect(cr, {0, 0, size.width, size.height}, noPreview_ ? kButtonFace : kPreviewBackground);
    const TextStyle textStyle{main_.MainFont, skin_colors::kGrey, HAlign::Left, true, true};
    drawText(cr, fileNameText_, textStyle, kFileNameText);
    drawText(cr, pageText_, textStyle, kPageText);
    drawPixelLine(cr, 0, 0, 0, size.height - 1, skin_colors::kBorder);
    drawPixelLine(cr, size.width - 1, 0, size.width - 1, size.height - 1, skin_colors::kBorder);
    // Ends at 14 + 221 - 1 = 234, the last pixel column of the content.
    drawPixelLine(cr, kMargin, kSeparatorTop, kMargin + kContentWidth - 1, kSeparatorTop, skin_colors::kBorder);
    roundedFrame(cr, kPreviewFrame, kFrameCornerRadius, noPreview_ ? kFrameEmpty : kFrameFilled, kFramePen,
                 kFramePenWidth);
    const Rect inner{kPreviewFrame.x + kPlaceholderInset, kPreviewFrame.y + kPlaceholderInset,
                     kPreviewFrame.width - 2 * kPlaceholderInset, kPreviewFrame.height - 2 * kPlaceholderInset};
    // Centred in the inner rectangle, which is 215 x 142 at (17, 33): a picture 64 wide starts at
    // 17 + (215 - 64) / 2 = 92.
    placeholder_.draw(cr, inner.x + (inner.width - placeholder_.width()) / 2,
                      inner.y + (inner.height - placeholder_.height()) / 2);
    // Drawn last so that it lies over the placeholder, which is painted in either state.
    if (!preview_.empty()) preview_.drawScaled(cr, previewRect_);
}
