/*
 * Owns the virtual display of the test program and the one-time GTK start on it. The environment
 * is registered during static initialisation, so Google Test starts the display before the first
 * test and stops it after the last; initialiseGtkOnce belongs inside a test.
 */
#include "DisplayEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>

#include "tests/fixtures/XSession.h"
#include "ui/MessageQueue.h"

namespace tessaly::updater::testing {

namespace {

class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(display.start()) << "Xvfb could not be started";
    }
    void TearDown() override { display.stop(); }
    tessaly::testing::VirtualDisplay display;
};

auto* const gDisplay = static_cast<DisplayEnvironment*>(::testing::AddGlobalTestEnvironment(new DisplayEnvironment));

}  // namespace

const std::string& testDisplayName() { return gDisplay->display.name(); }

bool initialiseGtkOnce() {
    // A failed first attempt is kept too: later calls return false without trying again.
    static const bool initialised = [] {
        gdk_set_allowed_backends("x11");
        if (!gtk_init_check(nullptr, nullptr)) return false;
        ui::MessageQueue::shared().bindToCurrentThread();
        return true;
    }();
    return initialised;
}

}  // namespace tessaly::updater::testing
