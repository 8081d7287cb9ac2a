#pragma once
// An installation of the updater for one test: a copy of the program in <folder>/bin/ and beside it the
// data folder <folder>/share/tessaly/, whose tessaly.conf names the test's key as the publisher's,
// as an installation under any prefix names its own key. The program finds both from its own place.

#include <string>

namespace tessaly::updater::testing {

class TestInstallation {
public:
    // `resources`, when not empty, is linked as the data folder's Res/ (the pictures of a window).
    TestInstallation(const std::string& folder, const std::string& program, const std::string& publicKey,
                     const std::string& resources = {});

    bool ready() const { return ready_; }
    // The installed copy of the program.
    const std::string& program() const { return program_; }

private:
    std::string program_;
    bool ready_ = false;
};

// True when the system's configuration (/etc/tessaly/tessaly.conf) names a publisher key: it takes
// the place of a test installation's key, so a test that relies on its own key cannot run.
bool systemConfigNamesPublisherKey();

// Lower-case hexadecimal of the bytes, as tessaly.conf writes a key.
std::string hexOf(const std::string& bytes);

}  // namespace tessaly::updater::testing
