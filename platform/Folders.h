#pragma once
// The well-known folders of a Linux desktop in place of the Windows special folders.
// Every folder returned ends with '/'; "" means it cannot be determined.

#include <string>

namespace tessaly::platform {

// The folder of the running executable (realpath of /proc/self/exe).
std::string programFolder();

// Per-user application data: $XDG_DATA_HOME, else $HOME/.local/share.
std::string localAppDataFolder();

// The XDG documents folder from $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config), else $HOME/Documents.
std::string documentsFolder();

// A new private folder (mode 0700, made with mkdtemp) under $TMPDIR or /tmp, named prefix + random
// characters; "" when it cannot be made. The caller removes it.
std::string makePrivateTempFolder(const std::string& prefix);

}  // namespace tessaly::platform
