#pragma once
// The texts a list row is made of: the size text, the file name shown, the page line, and the name of
// the copy made for a file whose name the converter cannot take.

#include <cstdint>
#include <string>
#include <string_view>

// "0.5 KB", "1024.0 KB", "3.0 MB": kilobytes with one decimal, megabytes once above 1024 KB.
std::string fileSizeText(std::int64_t bytes);

// The part of the path after its last '/', made displayable: bytes that are not UTF-8 become U+FFFD.
std::string displayFileName(std::string_view path);
// The whole text made displayable in the same way.
std::string displayText(std::string_view text);

// A path whose bytes are not valid UTF-8 cannot be handed on as text: such a file is converted from a
// copy with a clean name.
bool needsSpecialCharCopy(std::string_view path);
// The copy's name for a file name: every byte sequence that is not UTF-8 stands for one unrepresentable
// character ("?"), and each of " * / : < > ? \ | is replaced by two spaces.
std::string specialCharCopyName(std::string_view fileName);

// "12 Pages,1.5 MB": the page count column, " Pages," and the size column.
std::string pageLineText(std::string_view pageCount, std::string_view sizeText);

// The folder holding the copies: the output directory, a '/' when it lacks one, then "~Tessaly Temp/".
std::string specialCharFolderFor(std::string_view outputDirectory);
