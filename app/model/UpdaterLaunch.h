#pragma once
// How the program starts its updater: the version argument taken from the program's four-part
// version, the updater's path beside the executable, and the seven arguments it expects.

#include <string>
#include <string_view>
#include <vector>

// "a.b.c.d" with each part 0..65535: all four parts when c or d is not 0, "a.b" when only a or b is
// not 0, "" when every part is 0 or the text is no such version.
std::string updaterVersionArgument(std::string_view version);

// The updater program in the executable's folder.
std::string updaterPathFor(const std::string& executablePath);

// argv of the updater: program name, version, executable path, manifest address, manifest file
// name, product name and the update mode "1".
std::vector<std::string> updaterArguments(const std::string& version, const std::string& executablePath,
                                          const std::string& manifestAddress);
