#include "pptx/Thumbnail.h"

#include <cstdint>

namespace tessaly::pptx {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;  // "BM", file size, two reserved words, data offset
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kBytesPerPixel = 3;    // 24-bit BGR
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint8_t kWhite = 0xFF;

void putUint16(std::vector<unsigned char>& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void putUint32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
}

}  // namespace

std::vector<unsigned char> makeThumbnailBitmap() {
    // Rows are padded to a multiple of 4 bytes; 256 pixels x 3 bytes needs no padding.
    const std::uint32_t rowSize = (kThumbnailWidth * kBytesPerPixel + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowSize * kThumbnailHeight;
    const std::uint32_t dataOffset = kFileHeaderSize + kInfoHeaderSize;
    const std::uint32_t fileSize = dataOffset + pixelBytes;

    std::vector<unsigned char> bitmap;
    bitmap.reserve(fileSize);
    // File header.
    bitmap.push_back('B');
    bitmap.push_back('M');
    putUint32(bitmap, fileSize);
    putUint16(bitmap, 0);
    putUint16(bitmap, 0);
    putUint32(bitmap, dataOffset);
    // Info header: a positive height means the rows are stored bottom-up.
    putUint32(bitmap, kInfoHeaderSize);
    putUint32(bitmap, kThumbnailWidth);
    putUint32(bitmap, kThumbnailHeight);
    putUint16(bitmap, 1);  // colour planes
    putUint16(bitmap, kBitsPerPixel);
    putUint32(bitmap, 0);  // no compression
    putUint32(bitmap, pixelBytes);
    putUint32(bitmap, kThumbnailPixelsPerMetre);
    putUint32(bitmap, kThumbnailPixelsPerMetre);
    putUint32(bitmap, 0);  // colours used: all
    putUint32(bitmap, 0);  // important colours: all
    bitmap.resize(fileSize, kWhite);
    return bitmap;
}

}  // namespace tessaly::pptx
