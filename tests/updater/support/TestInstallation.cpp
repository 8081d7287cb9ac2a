/*
 * Lays out a program copy, its data folder and a configuration file under one folder, and turns
 * key bytes into the hexadecimal text that file holds. The constructor does the work and ready()
 * tells whether every step succeeded.
 */
#include "tests/updater/support/TestInstallation.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/ProductConfig.h"

namespace tessaly::updater::testing {

TestInstallation::TestInstallation(const std::string& folder, const std::string& program, const std::string& publicKey,
                                   const std::string& resources) {
    const std::string bin = folder + "/bin/";
    const std::string data = folder + "/share/tessaly/";
    program_ = bin + platform::fileNameOf(program);
    // The steps stop at the first failure, and the folders must exist before files go into them.
    // An existing Res makes symlink() fail.
    ready_ =
        platform::makeDirectories(bin) && platform::makeDirectories(data) && platform::copyFile(program, program_) &&
        ::chmod(program_.c_str(), 0755) == 0 &&
        platform::writeFile(data + platform::kProductConfigFileName, "publisher-key = " + hexOf(publicKey) + "\n") &&
        (resources.empty() || ::symlink(resources.c_str(), (data + "Res").c_str()) == 0);
}

bool systemConfigNamesPublisherKey() {
    platform::ProductConfig config;
    platform::readProductConfig(platform::systemConfigFolder() + platform::kProductConfigFileName, config);
    return !config.publisherKey.empty();
}

std::string hexOf(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, so that a byte from 0x80 up cannot become a negative index; 0xA7 gives "a7".
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

}  // namespace tessaly::updater::testing
