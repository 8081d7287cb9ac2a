/*
 * Drives six image windows as a set of four: both sides plus either the wide or the narrow top and
 * bottom pair. The constructor loads them and makes one set visible; place then positions the
 * chosen set before switching visibility.
 */
#include "app/MainShadows.h"

#include "app/Skin.h"

using tessaly::ui::ShadowWindow;

MainShadows::MainShadows(const std::string& dataFolder, bool optionPanelShown) {
    auto load = [&](const char* name) {
        return std::make_unique<ShadowWindow>(resPath(dataFolder, std::string("Shadow/") + name));
    };
    up_ = load("up.png");
    down_ = load("down.png");
    left_ = load("left.png");
    right_ = load("right.png");
    upMin_ = load("up_min.png");
    downMin_ = load("down_min.png");
    setVisible(true, optionPanelShown);
}

void MainShadows::place(Point topLeft, Size client, bool optionPanelShown) {
    // Only the chosen pair is moved and the other keeps its old position, so a change of panel
    // state needs a new place call, not just setVisible.
    ShadowWindow& top = optionPanelShown ? *up_ : *upMin_;
    ShadowWindow& bottom = optionPanelShown ? *down_ : *downMin_;
    const ShadowPlaces places = placeShadows(topLeft, client, left_->imageSize().width, right_->imageSize().width,
                                             top.imageSize().height, bottom.imageSize().height);
    top.place(places.top);
    bottom.place(places.bottom);
    left_->place(places.left);
    right_->place(places.right);
    setVisible(true, optionPanelShown);
}

void MainShadows::setVisible(bool visible, bool optionPanelShown) {
    up_->setVisible(visible && optionPanelShown);
    down_->setVisible(visible && optionPanelShown);
    upMin_->setVisible(visible && !optionPanelShown);
    downMin_->setVisible(visible && !optionPanelShown);
    left_->setVisible(visible);
    right_->setVisible(visible);
}
