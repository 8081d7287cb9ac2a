/*
 * Finds an embedded presentation part by exact file name in a linear scan, returning a view
 * without copying.
 */
#include "pptx/Templates.h"

namespace tessaly::pptx {

std::span<const unsigned char> templateBytes(std::string_view fileName) {
    for (std::size_t i = 0; i < kEmbeddedTemplateCount; ++i) {
        const EmbeddedTemplate& entry = kEmbeddedTemplates[i];
        if (fileName == entry.fileName) {
            return {entry.bytes, entry.size};
        }
    }
    return {};
}

}  // namespace tessaly::pptx
