#pragma once
// The one form in which the package writer reports a file it could not create, write, read or
// close: "PATH: reason", the reason being the system's text for the error number.

#include <string>
#include <string_view>

namespace tessaly::platform {
class InputFile;
}

namespace tessaly::pptx {

// "PATH: reason" with the system's text for `errorNumber` (0, when the system gave none, reads
// "input/output error").
std::string writeFailure(std::string_view path, int errorNumber);

// "PATH: reason" with a reason of the caller's own.
std::string writeFailure(std::string_view path, std::string_view reason);

// "PATH: reason" for an input file that could not be opened or read, from its last failure.
std::string readFailure(std::string_view path, const platform::InputFile& file);

}  // namespace tessaly::pptx
