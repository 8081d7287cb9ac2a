// tessaly-skin: draws every skin image of the window program into a Res folder, and with an icon
// theme folder and an icon name also the program icon in the theme's sizes.
// Usage: tessaly-skin RES_FOLDER [STAMP_FILE [THEME_FOLDER ICON_NAME]]. Exit code 0 when every image
// was written.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/skin/Families.h"
#include "platform/FileSystem.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessaly-skin RES_FOLDER [STAMP_FILE [THEME_FOLDER ICON_NAME]]\n");
        return 2;
    }
    std::string res = argv[1];
    if (res.empty() || res.back() != '/') res += '/';
    int failures = 0;
    failures += skin::writeShadows(res);
    failures += skin::writeCaption(res);
    failures += skin::writeCaptionMenu(res);
    failures += skin::writeStatusBar(res);
    failures += skin::writeEmptyList(res);
    failures += skin::writeOptionPanel(res);
    failures += skin::writeSettings(res);
    failures += skin::writeIcons(res);
    failures += skin::writeFileList(res);
    failures += skin::writePasswordDialog(res);
    if (argc >= 5) {
        std::string theme = argv[3];
        if (!theme.empty() && theme.back() != '/') theme += '/';
        failures += skin::writeThemeIcons(theme, argv[4]);
    }
    if (failures != 0) {
        std::fprintf(stderr, "tessaly-skin: %d image(s) could not be written under %s\n", failures, res.c_str());
        return 1;
    }
    if (argc >= 3) tessaly::platform::writeFile(argv[2], "skin images written\n");
    return 0;
}
