#pragma once
// The private virtual display shared by the updater's display tests (one Xvfb per test program).

#include <string>

namespace tessaly::updater::testing {

// The display's name (":N"); DISPLAY points at it once the tests run.
const std::string& testDisplayName();

// Initialises GTK on the test display once per process; false when that is impossible.
bool initialiseGtkOnce();

// Runs the GLib main loop until the condition holds or the limit (milliseconds) has passed.
template <class Condition>
bool pumpUntil(Condition condition, int limitMilliseconds);

}  // namespace tessaly::updater::testing

#include "DisplayEnvironment.inl"
