/*
 * Joins folder, "Res/" and relative path; dataFolder must already end with a slash.
 */
#include "app/Skin.h"

std::string resPath(const std::string& dataFolder, const std::string& relative) {
    return dataFolder + "Res/" + relative;
}
