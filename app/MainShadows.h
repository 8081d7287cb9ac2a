#pragma once
// The six shadow strips around the main window: above and below (wide ones while the option panel
// is shown, narrow ones while it is hidden), left and right. They exist only on a composited screen.

#include <memory>
#include <string>

#include "app/MainLayout.h"
#include "ui/ShadowWindow.h"

class MainShadows {
public:
    // Loads the strips from Res/Shadow/ under the data folder.
    MainShadows(const std::string& dataFolder, bool optionPanelShown);

    // Places the strips around the client area at `topLeft` and shows the set that fits the panel state.
    void place(Point topLeft, Size client, bool optionPanelShown);
    // Hides every strip (window minimized) or shows the right set again.
    void setVisible(bool visible, bool optionPanelShown);

private:
    std::unique_ptr<tessaly::ui::ShadowWindow> up_, down_, left_, right_, upMin_, downMin_;
};
