#include "platform/Folders.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace tessaly::platform {

namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder() { return environment("HOME"); }

// Reads XDG_DOCUMENTS_DIR="..." from a user-dirs.dirs file, expanding a leading $HOME.
std::string documentsFromUserDirs(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            std::string home = homeFolder();
            while (home.size() > 1 && home.back() == '/') home.pop_back();
            value = home + value.substr(5);
        }
        if (value.empty() || value.front() != '/') return {};
        return value;
    }
    return {};
}

}  // namespace

std::string programFolder() {
    char resolved[PATH_MAX];
    if (!::realpath("/proc/self/exe", resolved)) return {};
    std::string path(resolved);
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string localAppDataFolder() {
    const std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return withSlash(xdg);
    const std::string home = homeFolder();
    if (home.empty()) return {};
    return withSlash(home) + ".local/share/";
}

std::string documentsFolder() {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') {
        if (homeFolder().empty()) return {};
        config = withSlash(homeFolder()) + ".config";
    }
    std::string documents = documentsFromUserDirs(withSlash(config) + "user-dirs.dirs");
    if (documents.empty()) {
        if (homeFolder().empty()) return {};
        documents = withSlash(homeFolder()) + "Documents";
    }
    return withSlash(documents);
}

std::string makePrivateTempFolder(const std::string& prefix) {
    std::string base = environment("TMPDIR");
    if (base.empty() || base.front() != '/') base = "/tmp";
    std::string pattern = withSlash(base) + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return {};
    return withSlash(std::string(buffer.data()));
}

}  // namespace tessaly::platform
