#pragma once
// The rules of the password dialog without its window: when "Finish" is enabled, how the window
// unrolls, and what "Finish" does with the typed password.

#include <string>
#include <string_view>

namespace decrypt_text {
constexpr const char* kWrongPassword = "Password error\nPlease input correct password";
constexpr const char* kWrongPasswordCaption = "error";
}  // namespace decrypt_text

class DecryptLogic {
public:
    DecryptLogic(std::string path, std::string fileNameText, std::string sizeText)
        : path_(std::move(path)), fileNameText_(std::move(fileNameText)), sizeText_(std::move(sizeText)) {}

    // "Finish" is enabled exactly while the typed text, without surrounding white space, is not empty.
    static bool finishEnabled(std::string_view typed);

    // One tick of the unrolling: the height grows by a fifth of the image height (at least one pixel);
    // past the image height it stops at the image height and the dialog is fully shown.
    struct Unroll {
        int height;
        bool finished;
    };
    static Unroll unrollStep(int height, int imageHeight);

    enum class FinishOutcome {
        WrongPassword,  // the core refused the password: show the message and stay
        Ended,          // the dialog ends with OK (with a page count, or none when the core failed otherwise)
    };
    // Opens the document with the typed password (as owner and user password).
    FinishOutcome finish(const std::string& typed);

    // The texts are painted only when both are known.
    bool paintsBackground() const { return !fileNameText_.empty() && !sizeText_.empty(); }

    const std::string& path() const { return path_; }
    const std::string& fileNameText() const { return fileNameText_; }
    const std::string& sizeText() const { return sizeText_; }
    const std::string& password() const { return password_; }
    const std::string& pageCountText() const { return pageCountText_; }

private:
    std::string path_, fileNameText_, sizeText_;
    std::string password_, pageCountText_;
};
