#include "app/Skin.h"

std::string resPath(const std::string& programFolder, const std::string& relative) {
    return programFolder + "Res/" + relative;
}
