#include "app/CDlg_NoItemUI.h"

#include "app/CDlg_Main.h"
#include "app/Skin.h"

using namespace tessaly::ui;

namespace {

constexpr int kPictureRaise = 55;     // the picture sits this many pixels above the vertical centre
constexpr int kTextBlockWidth = 250;  // the texts are laid out in a block this wide, centred
constexpr int kTextIndent = 20;       // texts start this far into the block
constexpr int kButtonIndent = 115;    // the button starts this far after the texts' left edge
constexpr int kPointTenths = 110;     // every control of the panel uses an 11-point font

}  // namespace

CDlg_NoItemUI::CDlg_NoItemUI(CDlg_Main& main)
    : main_(main), picture_(Image::load(main.res("NoItemUI/default_pdf.png"))), font_{main.FaceName, kPointTenths} {
    add_ = add<ImageButton>({});
    add_->setImages({main.res("NoItemUI/AddFiles/normal_2.png"),
                     main.res("NoItemUI/AddFiles/hover_2.png"),
                     main.res("NoItemUI/AddFiles/down_2.png"),
                     {}});
    add_->setOnClick([this] { main_.chooseFilesToAdd(); });
}

int CDlg_NoItemUI::pictureBottom(Size size) const {
    const int top = (size.height - picture_.height()) / 2 - kPictureRaise;
    return top + picture_.height();
}

void CDlg_NoItemUI::arrange(Size size) {
    const int c = (size.width - kTextBlockWidth) / 2;
    const int b = pictureBottom(size);
    place(*add_, {c + kTextIndent + kButtonIndent, b + 35, 0, 0});
}

void CDlg_NoItemUI::paint(cairo_t* cr, Size size) {
    fillRect(cr, {0, 0, size.width, size.height}, skin_colors::kWhite);
    const int b = pictureBottom(size);
    picture_.draw(cr, (size.width - picture_.width()) / 2, b - picture_.height());
    const int c = (size.width - kTextBlockWidth) / 2;
    const TextStyle style{font_, skin_colors::kLabel};
    drawText(cr, "Drag files here to get started", style, Rect::fromEdges(c + 20, b + 10, c + 270, b + 30));
    drawText(cr, "Or click here to", style, Rect::fromEdges(c + 20, b + 35, c + 270, b + 55));
}
