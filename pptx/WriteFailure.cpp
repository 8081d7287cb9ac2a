#include "pptx/WriteFailure.h"

#include <cerrno>
#include <cstring>

#include "platform/InputFile.h"

namespace tessaly::pptx {

std::string writeFailure(std::string_view path, int errorNumber) {
    char text[256];
    // GNU strerror_r: returns the text, in `text` or a static string; safe on the worker thread.
    const char* reason = strerror_r(errorNumber != 0 ? errorNumber : EIO, text, sizeof text);
    return writeFailure(path, std::string_view(reason));
}

std::string writeFailure(std::string_view path, std::string_view reason) {
    std::string failure(path);
    failure += ": ";
    failure += reason;
    return failure;
}

std::string readFailure(std::string_view path, const platform::InputFile& file) {
    return writeFailure(path, std::string_view(file.failureReason()));
}

}  // namespace tessaly::pptx
