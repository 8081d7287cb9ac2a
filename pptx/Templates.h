#pragma once
// The fixed presentation parts the program carries: the slide master, the eleven slide layouts and
// the theme. The files under pptx/templates/ are compiled in at build time (EmbedTemplates.cmake)
// and written into every package byte for byte.

#include <cstddef>
#include <span>
#include <string_view>

namespace tessaly::pptx {

// One embedded file: its name under pptx/templates/ and its exact bytes.
struct EmbeddedTemplate {
    const char* fileName;
    const unsigned char* bytes;
    std::size_t size;
};

// Defined in the generated EmbeddedTemplates.cpp.
extern const EmbeddedTemplate kEmbeddedTemplates[];
extern const std::size_t kEmbeddedTemplateCount;

// The bytes of the embedded file with this name ("slideLayout3.xml"), or an empty span when the
// program carries no such file.
std::span<const unsigned char> templateBytes(std::string_view fileName);

}  // namespace tessaly::pptx
