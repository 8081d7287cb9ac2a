#pragma once
// The well-known folders of a Linux desktop in place of the Windows special folders.
// Every folder returned ends with '/'; "" means it cannot be determined.

#include <string>

namespace tessaly::platform {

// The folder of the running executable (realpath of /proc/self/exe).
std::string programFolder();

// The folder of the programs' read-only data (Res/, the shipped configuration, the PDF core's
// CMAP/): resourceFolderFor(programFolder()). Never looked up through the current directory.
std::string resourceFolder();

// The data folder for programs in `programFolder` (ending in '/'): the installed data folder of the
// same prefix (bin/../share/tessaly/, as the build was configured), else the build tree's
// share/tessaly/ (the build puts every program one folder below its top). The first of the two that
// is a folder, resolved without "..", ending in '/'; "" when neither exists.
std::string resourceFolderFor(const std::string& programFolder);

// The administrator's configuration folder of the programs (sysconfdir/tessaly/: /etc/tessaly/ for
// a /usr installation), ending in '/'.
std::string systemConfigFolder();

// Per-user application data: $XDG_DATA_HOME, else $HOME/.local/share.
std::string localAppDataFolder();

// The XDG documents folder from $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config), else $HOME/Documents.
std::string documentsFolder();

// A new private folder (mode 0700, made with mkdtemp) under $TMPDIR or /tmp, named prefix + random
// characters; "" when it cannot be made. The caller removes it.
std::string makePrivateTempFolder(const std::string& prefix);

}  // namespace tessaly::platform
