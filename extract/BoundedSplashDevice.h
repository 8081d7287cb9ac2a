#pragma once
// The PDF core's raster device (Splash) held to a page's work budget: it counts the forms it
// draws and the characters and Type 3 glyphs it paints, and once the page is spent it draws no
// further form, character or glyph. Display with PageWorkBudget::abortCheck as well, so that long
// content streams stop too.

#include "SplashOutputDev.h"
#include "extract/PageWorkBudget.h"

namespace tessaly {

class BoundedSplashDevice : public SplashOutputDev {
public:
    BoundedSplashDevice(PageWorkBudget& budget, SplashColorMode colorMode, int bitmapRowPad, bool reverseVideo,
                        SplashColorPtr paperColor)
        : SplashOutputDev(colorMode, bitmapRowPad, reverseVideo, paperColor), budget_(budget) {}

    // Once the page is spent the core hands every form to drawForm, which draws nothing.
    bool useDrawForm() override { return budget_.spent(); }
    void beginForm(Ref) override { budget_.take(PageWork::FormsDrawn); }

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override {
        if (budget_.take(PageWork::TextCharacters))
            SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
    }
    // True skips the glyph's procedure.
    bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                        int uLen) override {
        if (!budget_.take(PageWork::TextCharacters)) return true;
        return SplashOutputDev::beginType3Char(state, x, y, dx, dy, code, u, uLen);
    }

private:
    PageWorkBudget& budget_;
};

}  // namespace tessaly
