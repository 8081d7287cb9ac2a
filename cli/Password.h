#pragma once
// Where tessaly-convert gets the password of encrypted PDFs: a file, the TESSALY_PASSWORD
// variable, or the terminal without echo.

#include <optional>
#include <string>

namespace tessaly::cli {

// The password given before any file is opened: the first line of `passwordFile` when one is
// named (`error` is set when it cannot be read), else $TESSALY_PASSWORD when it is set.
std::optional<std::string> givenPassword(const std::string& passwordFile, std::string& error);

// True when a password can be asked for: standard input is a terminal.
bool canPrompt();

// Writes `prompt` to the terminal and reads one line from it with echo off. Returns nothing when
// the input ends or fails.
std::optional<std::string> promptPassword(const std::string& prompt);

}  // namespace tessaly::cli
