/*
 * Computes window, panel, button and shadow rectangles from measured sizes alone, and picks the
 * font face. Panel positions are relative to the window and button positions to their bar, while
 * the shadows start from the position passed in. Nothing is remembered between calls, so a caller
 * has to ask again when a size or the panel state changes.
 */
#include "app/MainLayout.h"

namespace {

// Gap between the status bar's right edge and the toggle, and between the toggle and the convert button.
constexpr int kStatusButtonGap = 10;

}  // namespace

MainLayout computeMainLayout(const MainMetrics& metrics, bool optionPanelShown) {
    MainLayout layout;
    const int width = optionPanelShown ? metrics.full.width : metrics.narrowWidth();
    const int height = metrics.full.height - kMainHeightTrim;
    layout.window = {width, height};
    layout.caption = {0, 0, width, metrics.captionHeight};
    layout.status = Rect::fromEdges(0, height - metrics.statusHeight, width, height);
    layout.optionVisible = optionPanelShown;
    layout.option =
        Rect::fromEdges(width - metrics.optionWidth, metrics.captionHeight, width, height - metrics.statusHeight);
    // The list area comes out the same in both states: with a full width of 800 and a panel of
    // 200, its right edge is 800 - 200 - 1 = 599 when shown and 600 - 1 = 599 when hidden.
    const int listRight = optionPanelShown ? width - metrics.optionWidth - 1 : width - 1;
    layout.listArea = Rect::fromEdges(1, metrics.captionHeight, listRight, height - metrics.statusHeight);
    return layout;
}

CaptionButtonPlaces placeCaptionButtons(int barWidth, Size buttonSize, int top) {
    CaptionButtonPlaces places;
    // On an 800 pixel bar with 30 pixel buttons, close starts at 769, minimize at 739 and menu at
    // 709.
    places.close = {barWidth - 1 - buttonSize.width, top, buttonSize.width, buttonSize.height};
    places.minimize = {places.close.x - buttonSize.width, top, buttonSize.width, buttonSize.height};
    places.menu = {places.minimize.x - buttonSize.width, top, buttonSize.width, buttonSize.height};
    return places;
}

StatusButtonPlaces placeStatusButtons(int barWidth, int barHeight, Size toggleSize, Size convertSize) {
    StatusButtonPlaces places;
    // Each button is centred by its own height: a toggle 20 high in a bar 40 high gets y = 10.
    places.toggle = {barWidth - kStatusButtonGap - toggleSize.width, (barHeight - toggleSize.height) / 2,
                     toggleSize.width, toggleSize.height};
    places.convert = {places.toggle.x - kStatusButtonGap - convertSize.width, (barHeight - convertSize.height) / 2,
                      convertSize.width, convertSize.height};
    return places;
}

ShadowPlaces placeShadows(Point topLeft, Size client, int leftWidth, int rightWidth, int topHeight, int bottomHeight) {
    const int L = topLeft.x, T = topLeft.y;
    ShadowPlaces places;
    // The top and bottom strips include the corners; the side strips span just the client height,
    // so the four meet without overlapping.
    places.top = {L - leftWidth, T - topHeight, leftWidth + client.width + rightWidth, topHeight};
    places.bottom = {L - leftWidth, T + client.height, leftWidth + client.width + rightWidth, bottomHeight};
    places.left = {L - leftWidth, T, leftWidth, client.height};
    places.right = {L + client.width, T, rightWidth, client.height};
    return places;
}

int osFontFlagForVersion(const std::string& version) {
    constexpr int kDefaultFlag = 1;  // also what "5.1" gives
    constexpr int kWindows7Flag = 3;
    // The whole string must match, so "6.1.0" also gets the default.
    return version == "6.1" ? kWindows7Flag : kDefaultFlag;
}

std::string faceForFontFlag(int flag) { return flag == 1 ? "Tahoma" : "微软雅黑"; }
