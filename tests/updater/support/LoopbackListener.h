#pragma once
// A listening TCP socket on 127.0.0.1 at a port the system picks, for the test servers.

namespace tessaly::updater::testing {

// Opens the socket and listens with `backlog`; `port` gets the chosen port. Returns the socket,
// or -1 (with nothing left open) when any step fails.
int listenOnLoopback(int backlog, int& port);

}  // namespace tessaly::updater::testing
