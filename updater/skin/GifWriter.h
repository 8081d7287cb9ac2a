#pragma once
// A small writer of looping animated GIF files with one 16-colour palette. Pixel data is LZW coded
// with literal codes only (a clear code before the table would grow), which every decoder reads.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace updrift_skin {

struct GifColor {
    std::uint8_t r = 0, g = 0, b = 0;
};

inline constexpr int kGifPaletteSize = 16;
using GifPalette = std::array<GifColor, kGifPaletteSize>;

struct GifFrame {
    std::vector<std::uint8_t> indices;  // width * height palette indices, row by row
};

// The bytes of a GIF89a file showing the frames in a loop, each for `delayCentiseconds`.
std::string encodeAnimatedGif(int width, int height, const GifPalette& palette, const std::vector<GifFrame>& frames,
                              int delayCentiseconds);

}  // namespace updrift_skin
