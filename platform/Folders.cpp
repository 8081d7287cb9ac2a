/*
 * Finds the program's folders from the environment, /proc/self/exe and locations fixed by the
 * build. Environment values count only when they are absolute paths; otherwise a default below
 * HOME or /tmp is used. The resource folder is searched for relative to the executable and must
 * exist, whereas the documents, user data and configuration paths are put together without
 * checking the disk. withSlash gives the results their common ending.
 */
#include "platform/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace tessaly::platform {

namespace {

// An empty string stays empty, so "not known" does not turn into the root folder "/".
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
        // The key must start the line, so a line beginning with '#' is passed over. The first
        // match decides, even when its value is then rejected.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            std::string home = homeFolder();
            while (home.size() > 1 && home.back() == '/') home.pop_back();
            // 5 is the length of "$HOME". With HOME set to "/home/u/", "$HOME/Documents" becomes
            // "/home/u/Documents"; the slash was stripped above to avoid a double one.
            value = home + value.substr(5);
        }
        if (value.empty() || value.front() != '/') return {};
        return value;
    }
    return {};
}

// Where the data folder lies relative to the program folder in an installation and in the build
// tree, and the administrator's configuration folder: set by the build from the install directories.
#if !defined(TESSALY_INSTALLED_DATA_RELATIVE) || !defined(TESSALY_BUILD_DATA_RELATIVE) || \
    !defined(TESSALY_SYSCONF_FOLDER)
#error "the build must define the data and configuration folders"
#endif

// The folder resolved without links and "..", ending in '/'; "" when it is no folder.
std::string existingFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    // realpath fails for a path that does not exist, so a missing candidate gives "" and
    // resourceFolderFor tries the next.
    if (!::realpath(folder.c_str(), resolved)) return {};
    struct stat info {};
    if (::stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    return withSlash(resolved);
}

}  // namespace

std::string resourceFolderFor(const std::string& programFolder) {
    // A relative folder would be resolved against the current directory, so it is refused.
    if (programFolder.empty() || programFolder.front() != '/') return {};
    for (const char* relative : {TESSALY_INSTALLED_DATA_RELATIVE, TESSALY_BUILD_DATA_RELATIVE}) {
        const std::string folder = existingFolder(withSlash(programFolder) + relative);
        if (!folder.empty()) return folder;
    }
    return {};
}

std::string resourceFolder() { return resourceFolderFor(programFolder()); }

std::string systemConfigFolder() { return withSlash(TESSALY_SYSCONF_FOLDER); }

std::string programFolder() {
    char resolved[PATH_MAX];
    // /proc/self/exe is a link to the executable, so starting the program through a symbolic link
    // still gives the folder of the real file.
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
    // Reached when the file is missing, lacks the key or holds an unusable value.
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
    // mkdtemp writes the final name into its argument, hence a writable copy with its own
    // terminator.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return {};
    return withSlash(std::string(buffer.data()));
}

}  // namespace tessaly::platform
