#pragma once
// The skin's image families, each written under the Res folder given (ending in '/').
// Every function returns the number of files it failed to write.

#include <string>

namespace skin {

int writeShadows(const std::string& res);
int writeCaption(const std::string& res);
int writeCaptionMenu(const std::string& res);
int writeStatusBar(const std::string& res);
int writeEmptyList(const std::string& res);
int writeOptionPanel(const std::string& res);
int writeSettings(const std::string& res);
int writeIcons(const std::string& res);
// The program icon as `iconName`.png in every size folder (NxN/apps/) of an icon theme folder
// (ending in '/').
int writeThemeIcons(const std::string& themeFolder, const std::string& iconName);
int writeFileList(const std::string& res);
int writePasswordDialog(const std::string& res);

}  // namespace skin
