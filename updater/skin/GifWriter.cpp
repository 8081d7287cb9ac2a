#include "updater/skin/GifWriter.h"

#include <algorithm>

namespace updrift_skin {

namespace {

// Minimum LZW code size for 16 colours: 4 bits; codes start at 5 bits.
constexpr int kMinimumCodeSize = 4;
constexpr unsigned kClearCode = 1u << kMinimumCodeSize;
constexpr unsigned kEndCode = kClearCode + 1;
constexpr int kCodeBits = kMinimumCodeSize + 1;
// Each literal after the first one adds a table entry in the decoder; after this many literals the
// table would reach 2^kCodeBits entries and codes would widen, so a clear code comes first.
constexpr int kLiteralsPerClear = (1 << kMinimumCodeSize) - 2;
constexpr std::size_t kSubBlockBytes = 255;

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

class BitWriter {
public:
    void write(unsigned code, int bits) {
        buffer_ |= code << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_ += static_cast<char>(buffer_ & 0xFF);
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    std::string finish() {
        if (count_ > 0) bytes_ += static_cast<char>(buffer_ & 0xFF);
        buffer_ = 0;
        count_ = 0;
        return std::move(bytes_);
    }

private:
    unsigned buffer_ = 0;
    int count_ = 0;
    std::string bytes_;
};

std::string lzwLiterals(const std::vector<std::uint8_t>& indices) {
    BitWriter bits;
    int sinceClear = kLiteralsPerClear;
    for (std::uint8_t index : indices) {
        if (sinceClear == kLiteralsPerClear) {
            bits.write(kClearCode, kCodeBits);
            sinceClear = 0;
        }
        bits.write(index & (kGifPaletteSize - 1), kCodeBits);
        ++sinceClear;
    }
    bits.write(kEndCode, kCodeBits);
    return bits.finish();
}

void putSubBlocks(std::string& out, const std::string& data) {
    for (std::size_t at = 0; at < data.size(); at += kSubBlockBytes) {
        const std::size_t size = std::min(kSubBlockBytes, data.size() - at);
        out += static_cast<char>(size);
        out.append(data, at, size);
    }
    out += '\0';
}

}  // namespace

std::string encodeAnimatedGif(int width, int height, const GifPalette& palette, const std::vector<GifFrame>& frames,
                              int delayCentiseconds) {
    std::string out = "GIF89a";
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    // Global colour table of 2^(3+1) entries, 8 bits per primary.
    out += static_cast<char>(0x80 | 0x70 | (kMinimumCodeSize - 1));
    out += '\0';  // background colour index
    out += '\0';  // no aspect ratio
    for (const GifColor& color : palette) {
        out += static_cast<char>(color.r);
        out += static_cast<char>(color.g);
        out += static_cast<char>(color.b);
    }
    // Loop for ever.
    out += "\x21\xFF\x0B";
    out += "NETSCAPE2.0";
    out += "\x03\x01";
    put16(out, 0);
    out += '\0';
    for (const GifFrame& frame : frames) {
        out += "\x21\xF9\x04";
        out += static_cast<char>(0x04);  // keep the frame in place until the next one covers it
        put16(out, static_cast<unsigned>(delayCentiseconds));
        out += '\0';  // no transparent colour
        out += '\0';
        out += '\x2C';
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<unsigned>(width));
        put16(out, static_cast<unsigned>(height));
        out += '\0';  // no local colour table, not interlaced
        out += static_cast<char>(kMinimumCodeSize);
        putSubBlocks(out, lzwLiterals(frame.indices));
    }
    out += '\x3B';
    return out;
}

}  // namespace updrift_skin
