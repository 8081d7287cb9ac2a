#pragma once
// File names as tessaly-convert shows them on a terminal. A name may hold any byte but '/' and NUL:
// a line feed would break the one-line-per-file output, and escape sequences would be obeyed by the
// terminal. Such bytes are shown as \xHH; --json carries the exact bytes (see FileResult.h).

#include <string>
#include <string_view>

namespace tessaly::cli {

// `text` with every control character (C0, DEL, the C1 range U+0080-U+009F) and every byte that is
// not part of well-formed UTF-8 written as \xHH, one escape per byte; the rest unchanged.
std::string displayText(std::string_view text);

}  // namespace tessaly::cli
