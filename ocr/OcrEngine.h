#pragma once
// Text recognition of rendered pages with Tesseract's LSTM engine. The engine is set up at the
// first page it is asked to read (loading the language data takes a second or more) and then
// reused for every later page of the conversion. Not thread-safe: one engine per thread.
//
// Languages are Tesseract's codes joined with '+' ("eng", "deu+fra", "chi_sim"); their data files
// come from the tesseract-ocr-<code> packages. When a language's data is missing or the engine
// cannot start, recognise() says so and the page is converted without recognition.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ocr/RecognizedText.h"
#include "platform/ImageSurface.h"

namespace tesseract {
class TessBaseAPI;
}

namespace tessaly::ocr {

// The languages used when none is set.
inline constexpr const char* kDefaultLanguages = "eng";

// Whether `languages` is a well-formed list of language codes: letters, digits and '_' joined by
// '+', nothing empty. Guards the command line and the setting; whether the data is installed is
// only known when the engine starts.
bool wellFormedLanguages(const std::string& languages);

class OcrEngine {
public:
    explicit OcrEngine(std::string languages);
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    const std::string& languages() const { return languages_; }

    // Starts the engine when it has not been started. False when it cannot start (missing language
    // data, say); then it is not tried again and `failure()` says why.
    bool start();
    const std::string& failure() const { return failure_; }

    // The lines of text on `page`, rendered at `dpi`, in reading order; nothing when the engine
    // cannot start or recognition fails.
    std::optional<std::vector<RecognizedLine>> recognise(const platform::ImageSurface& page, int dpi);

private:
    std::string languages_;
    std::unique_ptr<tesseract::TessBaseAPI> api_;
    bool tried_ = false;
    std::string failure_;
};

}  // namespace tessaly::ocr
