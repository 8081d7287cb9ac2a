#include "app/CDlg_Option.h"

#include "app/CDlg_Main.h"
#include "app/Skin.h"
#include "app/ui/TopWindow.h"
#include "platform/Folders.h"

using namespace tessaly::ui;

namespace {

// Panel geometry in pixels (the panel is 249 wide).
constexpr int kMargin = 14;                      // left and right margin of every row
constexpr int kContentWidth = 249 - 2 * kMargin; // 221
constexpr int kLabelHeight = 18;
constexpr int kEditHeight = 24;
constexpr Rect kPreviewHeading{kMargin, 8, 120, kLabelHeight};
constexpr Rect kPreviewFrame{kMargin, 30, kContentWidth, 148};          // control 1021
constexpr Rect kFileNameText{kMargin, 182, kContentWidth, 16};          // control 1005
constexpr Rect kPageText{kMargin, 199, kContentWidth, 16};              // control 1006
constexpr int kSeparatorTop = 222;                                       // top edge of control 1030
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
constexpr int kFormatItemHeight = 19;            // the format list's rows
constexpr int kComboFrameEdge = 3;

constexpr Color kButtonFace{240, 240, 240};      // background while nothing is previewed
constexpr Color kPreviewBackground{252, 252, 252};
constexpr Color kFramePen{200, 200, 200};
constexpr Color kFrameEmpty{227, 227, 227};
constexpr Color kFrameFilled{245, 245, 245};

void roundedFrame(cairo_t* cr, const Rect& r, double radius, Color fill, Color pen, double penWidth) {
    const double inset = penWidth / 2;
    const double x = r.x + inset, y = r.y + inset, w = r.width - penWidth, h = r.height - penWidth;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -G_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, G_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, G_PI / 2, G_PI);
    cairo_arc(cr, x + radius, y + radius, radius, G_PI, 3 * G_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, fill.r / 255.0, fill.g / 255.0, fill.b / 255.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, pen.r / 255.0, pen.g / 255.0, pen.b / 255.0);
    cairo_set_line_width(cr, penWidth);
    cairo_stroke(cr);
}

}  // namespace

CDlg_Option::CDlg_Option(CDlg_Main& main)
    : main_(main), placeholder_(Image::load(main.res("NoItemUI/default_eye.png"))) {
    const Font& font = main.MainFont;
    const TextStyle labelStyle{font, skin_colors::kLabel, HAlign::Left, true};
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
    place(*applyToAll_, {kMargin + kContentWidth - applySize.width, kFormatLabel.y, 0, 0});

    const std::string combo = main.res("Option/ComboBox/");
    format_ = add<ComboBox>(kFormatBox,
                            ComboSkin{combo + "frameBorderEffect_normalDraw.png", combo + "frameBorderEffect_mouseDownDraw.png",
                                      kComboFrameEdge, combo + "inputbtn_normal.png", combo + "inputbtn_highlight.png",
                                      combo + "inputbtn_down.png", combo + "inputbtn_disable.png"},
                            font, kFormatItemHeight);
    format_->addEntry("Microsoft PowerPoint(.pptx)", combo + "xlsx.png");
    format_->setSelection(0);

    preference_ = add<ImageButton>({});
    preference_->setImages(ButtonImages::inFolder(main.res("Option/Preference/"), true));
    const Size gear = preference_->naturalSize();
    place(*preference_, {kMargin + kContentWidth - gear.width, kOptionsHeading.y + (kLabelHeight - gear.height) / 2, 0, 0});
    preference_->setOnClick([this] { main_.showPreferences(); });

    allPages_ = add<ImageButton>({});
    allPages_->setImages(ButtonImages::inFolder(main.res("Option/All Pages/"), true));
    allPages_->setMode(ImageButton::Mode::Check);
    allPages_->setChecked(true);
    place(*allPages_, {kMargin, kRangeChecksTop, 0, 0});
    custom_ = add<ImageButton>({});
    custom_->setImages(ButtonImages::inFolder(main.res("Option/Custom/"), true));
    custom_->setMode(ImageButton::Mode::Check);
    place(*custom_, {kMargin + kContentWidth / 2, kRangeChecksTop, 0, 0});
    // "All Pages" and "Custom" act as a pair: a click turns the clicked one on and the other off.
    allPages_->setOnClick([this] {
        allPages_->setChecked(true);
        custom_->setChecked(false);
    });
    custom_->setOnClick([this] {
        custom_->setChecked(true);
        allPages_->setChecked(false);
    });

    range_ = add<EditBox>(kRangeBox, font);
    range_->setText("1");

    const std::string documents = tessaly::platform::documentsFolder();
    outputDirectory_ = documents.empty() ? std::string() : documents + "Kestrane/Tessaly/";
    outputBox_ = add<EditBox>(kOutputBox, font);
    outputBox_->setText(outputDirectory_);

    browse_ = add<ImageButton>({});
    browse_->setImages(ButtonImages::inFolder(main.res("Option/Brown/"), true));
    place(*browse_, {kMargin, kOutputButtonsTop, 0, 0});
    reveal_ = add<ImageButton>({});
    reveal_->setImages(ButtonImages::inFolder(main.res("Option/Reveal/"), true));
    place(*reveal_, {kMargin + kContentWidth - reveal_->naturalSize().width, kOutputButtonsTop, 0, 0});
}

void CDlg_Option::setItemControlsEnabled(bool enabled) {
    for (Widget* control : std::initializer_list<Widget*>{browse_, reveal_, applyToAll_, format_, range_, outputBox_,
                                                          allPages_, custom_, preference_})
        control->setEnabled(enabled);
}

void CDlg_Option::clearPreview() {
    noPreview_ = true;
    fileNameText_.clear();
    pageText_.clear();
    invalidate();
}

void CDlg_Option::paint(cairo_t* cr, Size size) {
    fillRect(cr, {0, 0, size.width, size.height}, noPreview_ ? kButtonFace : kPreviewBackground);
    const TextStyle textStyle{main_.MainFont, skin_colors::kGrey, HAlign::Left, true, true};
    drawText(cr, fileNameText_, textStyle, kFileNameText);
    drawText(cr, pageText_, textStyle, kPageText);
    drawPixelLine(cr, 0, 0, 0, size.height - 1, skin_colors::kBorder);
    drawPixelLine(cr, size.width - 1, 0, size.width - 1, size.height - 1, skin_colors::kBorder);
    drawPixelLine(cr, kMargin, kSeparatorTop, kMargin + kContentWidth - 1, kSeparatorTop, skin_colors::kBorder);
    roundedFrame(cr, kPreviewFrame, 5.5, noPreview_ ? kFrameEmpty : kFrameFilled, kFramePen, 2);
    const Rect inner{kPreviewFrame.x + 3, kPreviewFrame.y + 3, kPreviewFrame.width - 6, kPreviewFrame.height - 6};
    placeholder_.draw(cr, inner.x + (inner.width - placeholder_.width()) / 2, inner.y + (inner.height - placeholder_.height()) / 2);
}
