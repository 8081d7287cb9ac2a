/*
 * Builds the settings dialog from fixed pixel rows, fills it from the stored settings and writes
 * the choices back on OK. The constructor creates the controls and connects their handlers, and
 * calls loadValues() last because that touches nearly all of them. While the dialog is open, the
 * handlers keep the languages row and its hint in step with the recognition box and the typed
 * text. accept() collects the values, saves them, has the main window read them again and then
 * ends the modal loop, in that order.
 */
#include "app/Dlg_MoreSetting.h"

#include <optional>
#include <string>

#include "app/model/AppLog.h"
#include "app/CDlg_Main.h"
#include "app/Skin.h"
#include "ui/DialogUnits.h"

using namespace tessaly::ui;

namespace {

// Template size 304 x 124 dialog units: four rows of check boxes and the languages above the line.
constexpr Size kClientSize{dialogUnitsToPixelsX(304), dialogUnitsToPixelsY(124)};
constexpr int kCheckLeft = 30;
constexpr int kRowTop = 18;  // the first check box row
constexpr int kRowHeight = 22;
// The row tops follow from this pitch: 18 and 46 for the first two check boxes, 74 for the
// languages, 130 for the tables. The step at 102 is left out of the check box rows because the
// languages' hint takes that space.
constexpr int kRowPitch = 28;  // from one check box row to the next
constexpr int kLabelGap = 8;   // between the box and its label
constexpr int kLabelWidth = 300;
// The languages row, below the recognition check box and indented to its label.
constexpr int kLanguagesTop = kRowTop + 2 * kRowPitch;
constexpr int kLanguagesBoxWidth = 180;
constexpr int kEditHeight = 24;
constexpr int kHintGap = 3;  // between the languages box and its hint
constexpr int kHintHeight = 16;
// The tables row, one row below the languages' hint.
constexpr int kTablesTop = kRowTop + 4 * kRowPitch;
constexpr int kLineY = kTablesTop + kRowPitch;  // the separator line from (30, 158) to (400, 158)
constexpr int kLineLeft = 30;
constexpr int kLineRight = 400;
constexpr int kButtonRight = 30;   // OK button's distance from the right edge
constexpr int kButtonBottom = 14;  // and from the bottom edge
constexpr Color kLineColor{209, 209, 209};
constexpr Color kLabelColor{90, 90, 90};
constexpr Color kWarningColor{192, 32, 32};

constexpr const char* kLanguagesLabel = "Recognition languages:";
constexpr const char* kLanguagesExample = "Tesseract language codes joined by +, e.g. eng+deu";

}  // namespace

Dlg_MoreSetting::Dlg_MoreSetting(CDlg_Main& main)
    : TopWindow(Kind::Dialog, "Settings", kClientSize, &main), main_(main) {
    const TextStyle labelStyle{main.MainFont, kLabelColor, HAlign::Left, true};
    // A check box with its clickable label in the row at `top`.
    const auto addCheckRow = [&](int top, const char* text, ImageButton*& box, Label*& label) {
        // The box starts with an empty rectangle because its size is known only once the images
        // are set; it is placed after that, centred in the row. A box 16 pixels high in the 22
        // pixel row would sit 3 pixels below the row's top.
        box = client().add<ImageButton>({});
        box->setImages(ButtonImages::inFolder(main.res("Settings/check/"), true));
        box->setMode(ImageButton::Mode::Check);
        const Size size = box->naturalSize();
        client().place(*box, {kCheckLeft, top + (kRowHeight - size.height) / 2, 0, 0});
        label =
            client().add<Label>({kCheckLeft + size.width + kLabelGap, top, kLabelWidth, kRowHeight}, text, labelStyle);
        // The handler copies the pointer, not the reference parameter, so it stays usable after
        // the lambda has returned. Going through click() lets the label act as the box does
        // instead of repeating its logic.
        label->setOnClick([box] { box->click(); });
        return size;
    };

    // The returned box size is kept to line up the languages row with the check box labels.
    const Size box = addCheckRow(kRowTop, "Open file after converted", check_, label_);
    check_->setOnClick([this] { onCheckToggled(); });

    addCheckRow(kRowTop + kRowPitch, "Recognise text on scanned pages", recognise_, recogniseLabel_);
    recognise_->setOnClick([this] { showRecognitionEnabled(); });
    const int indent = kCheckLeft + box.width + kLabelGap;
    const int labelWidth = measureText(kLanguagesLabel, main.MainFont).width;
    languagesLabel_ = client().add<Label>({indent, kLanguagesTop, labelWidth, kRowHeight}, kLanguagesLabel, labelStyle);
    // The edit box is 2 pixels higher than the row, so centring moves it up by one: 74 + (22 - 24)
    // / 2 = 73. It ends at 97, the hint runs from 100 to 116, and the tables row at 130 stays
    // clear.
    const Rect languagesBox{indent + labelWidth + kLabelGap, kLanguagesTop + (kRowHeight - kEditHeight) / 2,
                            kLanguagesBoxWidth, kEditHeight};
    languages_ = client().add<EditBox>(languagesBox, main.MainFont);
    languages_->setOnChanged([this] { showLanguagesHint(); });
    // The width leaves the same 30 pixel margin on the right as the check boxes have on the left.
    // The text is empty here because showLanguagesHint() sets both text and colour.
    languagesHint_ = client().add<Label>(
        {indent, languagesBox.y + languagesBox.height + kHintGap, kClientSize.width - kCheckLeft - indent, kHintHeight},
        "", TextStyle{main.MainFont, skin_colors::kGrey, HAlign::Left, true});

    addCheckRow(kTablesTop, "Make PowerPoint tables", tables_, tablesLabel_);

    ok_ = client().add<ImageButton>({});
    ok_->setImages(ButtonImages::inFolder(main.res("Settings/"), true));
    const Size okSize = ok_->naturalSize();
    // The button is anchored to the bottom right corner by its image size, so a different image
    // keeps the same margins.
    client().place(*ok_, {kClientSize.width - kButtonRight - okSize.width,
                          kClientSize.height - kButtonBottom - okSize.height, 0, 0});
    ok_->setOnClick([this] { accept(); });

    loadValues();
}

// Copies the stored settings into the controls and into the fields that have no control of their
// own.
void Dlg_MoreSetting::loadValues() {
    // Read through the main window, which tells the user about a damaged file.
    main_.loadSettings();
    const SettingsValues& values = main_.Settings;
    check_->setChecked(values.OpenFileAfterConvert);
    recognise_->setChecked(values.RecogniseScannedPages);
    // Remembered before the text is set, because showLanguagesHint() names the saved languages and
    // accept() falls back to them.
    savedLanguages_ = values.RecognitionLanguages;
    languages_->setText(savedLanguages_);
    tables_->setChecked(values.MakeTables);
    // Both dependent displays are brought into line with the values just loaded, whatever state
    // the controls had before.
    showRecognitionEnabled();
    showLanguagesHint();
    separatorEntry_ = values.ThousandSeparator ? 1 : 0;
    formatFirstOption_ = values.FormatStyle == 0;
    // The running choice follows the stored value again here, so a toggle that was not saved with
    // OK does not outlast the next opening of the dialog.
    main_.Batch.OpenAfterConvert = values.OpenFileAfterConvert;
}

void Dlg_MoreSetting::onCheckToggled() { main_.Batch.OpenAfterConvert = check_->isChecked(); }

// Only the look and usability of the languages row change; the typed text stays in the box, and
// accept() still reads it when recognition is off.
void Dlg_MoreSetting::showRecognitionEnabled() {
    const bool on = recognise_->isChecked();
    languages_->setEnabled(on);
    TextStyle style = languagesLabel_->style();
    style.color = on ? kLabelColor : skin_colors::kGrey;
    languagesLabel_->setStyle(style);
    languagesHint_->setVisible(on);
}

// Uses the same parser as accept(), so the warning appears exactly when OK would fall back to the
// saved languages. Keep the two on the same check, or the hint would promise something that saving
// does not do.
void Dlg_MoreSetting::showLanguagesHint() {
    const bool wellFormed = recognitionLanguagesFrom(languages_->text()).has_value();
    TextStyle style = languagesHint_->style();
    style.color = wellFormed ? skin_colors::kGrey : kWarningColor;
    languagesHint_->setStyle(style);
    languagesHint_->setText(wellFormed ? std::string(kLanguagesExample)
                                       : "Not language codes joined by +: OK keeps " + savedLanguages_);
}

void Dlg_MoreSetting::run() { runModal(); }

void Dlg_MoreSetting::accept() {
    // Starts from a fresh value set, so a setting added to SettingsValues must also be filled in
    // here; otherwise OK writes its default over the stored value.
    SettingsValues values;
    // Reverses the mapping made in loadValues(): style 0 became true and is written as 0 again,
    // and a separator entry of 1 becomes true again.
    values.FormatStyle = formatFirstOption_ ? 0 : 1;
    values.ThousandSeparator = separatorEntry_ != 0;
    values.OpenFileAfterConvert = check_->isChecked();
    values.RecogniseScannedPages = recognise_->isChecked();
    values.RecognitionLanguages = recognitionLanguagesFrom(languages_->text()).value_or(savedLanguages_);
    values.MakeTables = tables_->isChecked();
    DamagedSettings damaged;
    // A failed write is logged and does not keep the dialog open. Damage is reported separately
    // from the write result, so one save can log both messages.
    if (!writeSettings(settingsFilePath(), values, &damaged))
        logError("Could not write the settings file " + settingsFilePath());
    if (damaged.found)
        logError("The settings file " + settingsFilePath() + " was damaged when saving; " +
                 (damaged.keptAs.empty() ? std::string("it could not be set aside and was left as it was")
                                         : "it was kept as " + damaged.keptAs));
    // Must come after the write, since the main window takes its values from the stored settings
    // and not from this dialog.
    main_.loadSettings();
    endModal();
}

void Dlg_MoreSetting::onDialogKey(bool acceptKey) {
    // Enter is the OK button; Escape closes like the window's close button (nothing is saved).
    if (acceptKey)
        accept();
    else
        requestClose();
}

void Dlg_MoreSetting::paintClient(cairo_t* cr, Size size) {
    // The fill covers the whole client area, so it has to be painted before the separator line.
    fillRect(cr, {0, 0, size.width, size.height}, skin_colors::kWhite);
    drawPixelLine(cr, kLineLeft, kLineY, kLineRight, kLineY, kLineColor);
}
