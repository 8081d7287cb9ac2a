#pragma once
// What a document says about itself, as a presentation package carries it in its core properties.

#include <ctime>
#include <optional>
#include <string>

namespace tessaly {

struct DocumentProperties {
    // UTF-8 text without control characters, at most kMaxPropertyCharacters characters each;
    // empty where the document names none.
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
    std::optional<std::time_t> created;  // when the document was made, if it says
};

// The longest text a property keeps, in characters: a title or a list of keywords fits; a text
// that runs on (a whole abstract put in the subject) is cut.
inline constexpr std::size_t kMaxPropertyCharacters = 1000;

}  // namespace tessaly
