/*
 * Decodes JPEG files into Rgb24 surfaces, reads just their dimensions, and encodes surfaces as
 * JPEG. A load passes one Reader through prepareReader, readHeader, readRows and closeReader in
 * that order; a write takes similar steps with a Writer. Fatal libjpeg errors leave by longjmp,
 * and only readHeader, readRows and writeRows set a place to land, so calls that decode or encode
 * belong inside them. Their callers hold the file, the row buffer and the pixels, out of reach of
 * the jump.
 */
#include "platform/JpegCodec.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace tessaly::platform {

namespace {

constexpr int kRgbComponents = 3;
constexpr int kCmykComponents = 4;
constexpr unsigned kFullChannel = 255;

// libjpeg reports fatal errors through error_exit, which must not return: we jump back to the
// setjmp of the function that made the failing call. Warnings are not printed.
struct ErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to this part, and onFatalError
    // casts it to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void onFatalError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Takes the place of libjpeg's default, which prints to stderr.
void onMessage(j_common_ptr) {}

struct Reader {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    std::FILE* file = nullptr;
    // Set once the decompressor exists; closeReader destroys it only then, since creation itself
    // can fail.
    bool created = false;
};

// The functions below contain no objects with destructors, so a longjmp into them skips nothing.
bool readHeader(Reader& reader, bool startDecompress) {
    // Returns 0 when the target is set and 1 when onFatalError jumps back, so any fatal error
    // below ends as false.
    if (setjmp(reader.errors.jump)) return false;
    jpeg_create_decompress(&reader.cinfo);
    reader.created = true;
    jpeg_stdio_src(&reader.cinfo, reader.file);
    jpeg_read_header(&reader.cinfo, TRUE);
    // readJpegSize stops here: the header already holds the dimensions, and no decoding buffers
    // are needed.
    if (!startDecompress) return true;
    // A size beyond the bitmap limits is refused before the decoder allocates its buffers (a
    // progressive file's coefficient buffers grow with the whole picture).
    if (!surfaceSizeAllowed(reader.cinfo.image_width, reader.cinfo.image_height)) return false;
    // libjpeg turns YCCK into CMYK but converts neither to RGB, so these files are decoded as CMYK
    // and readRows does the rest.
    if (reader.cinfo.jpeg_color_space == JCS_CMYK || reader.cinfo.jpeg_color_space == JCS_YCCK)
        reader.cinfo.out_color_space = JCS_CMYK;
    else
        reader.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&reader.cinfo);
    return true;
}

std::uint32_t packRgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

// Decodes one row at a time into `scanline` and packs it into 32-bit pixels. `stridePixels` counts
// pixels, not bytes, and `scanline` must hold a row of the widest layout, four bytes a pixel.
bool readRows(Reader& reader, unsigned char* scanline, std::uint32_t* pixels, std::ptrdiff_t stridePixels) {
    // The target set by readHeader became invalid when that function returned, so a new one is
    // needed before the first libjpeg call.
    if (setjmp(reader.errors.jump)) return false;
    jpeg_decompress_struct& cinfo = reader.cinfo;
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    // Adobe applications write CMYK JPEGs with inverted values.
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(cinfo.output_scanline) * stridePixels;
        JSAMPROW row = scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
        const unsigned char* in = scanline;
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            if (!cmyk) {
                out[x] = packRgb(in[0], in[1], in[2]);
                in += kRgbComponents;
                continue;
            }
            unsigned c = in[0], m = in[1], y = in[2], k = in[3];
            // From here on 255 means no ink and 0 full ink, which is how the inverted files
            // already store it.
            if (!inverted) {
                c = kFullChannel - c;
                m = kFullChannel - m;
                y = kFullChannel - y;
                k = kFullChannel - k;
            }
            // Each colour is dimmed by the black channel. For example, plain CMYK with no cyan and
            // k = 51 becomes c = 255 and k = 204, so red is 255 * 204 / 255 = 204.
            out[x] = packRgb(c * k / kFullChannel, m * k / kFullChannel, y * k / kFullChannel);
            in += kCmykComponents;
        }
    }
    // Valid only after every row has been read; libjpeg treats an earlier call as a fatal error.
    jpeg_finish_decompress(&cinfo);
    return true;
}

void prepareReader(Reader& reader) {
    std::memset(&reader.cinfo, 0, sizeof reader.cinfo);
    // jpeg_std_error fills in the whole handler table, so the two replacements must follow it. The
    // handler must be in place before readHeader creates the decompressor, which can already
    // report an error.
    reader.cinfo.err = jpeg_std_error(&reader.errors.pub);
    reader.errors.pub.error_exit = onFatalError;
    reader.errors.pub.output_message = onMessage;
}

void closeReader(Reader& reader) {
    // Destroying the decompressor does not close the stream, so the file is closed separately.
    if (reader.created) jpeg_destroy_decompress(&reader.cinfo);
    if (reader.file) std::fclose(reader.file);
}

struct Writer {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    std::FILE* file = nullptr;
    bool created = false;
};

// Encodes the surface row by row through `scanline`, which must hold width * 3 bytes. It is passed
// in so that a jump out of libjpeg skips no destructor.
bool writeRows(Writer& writer, int width, int height, int quality, const std::uint32_t* pixels,
               std::ptrdiff_t stridePixels, bool premultiplied, unsigned char* scanline) {
    if (setjmp(writer.errors.jump)) return false;
    jpeg_compress_struct& cinfo = writer.cinfo;
    jpeg_create_compress(&cinfo);
    writer.created = true;
    jpeg_stdio_dest(&cinfo, writer.file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = kRgbComponents;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the
    // quantisation tables, so the quality comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = pixels + static_cast<std::ptrdiff_t>(y) * stridePixels;
        unsigned char* out = scanline;
        for (int x = 0; x < width; ++x) {
            const Rgba p = unpackPixel(premultiplied ? PixelFormat::Argb32 : PixelFormat::Rgb24, in[x]);
            *out++ = p.r;
            *out++ = p.g;
            *out++ = p.b;
        }
        JSAMPROW row = scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out what libjpeg still buffers, so a full disk may show up only here, again as a jump
    // to the top.
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

ImageSurface loadJpeg(const std::string& path) {
    Reader reader;
    prepareReader(reader);
    reader.file = std::fopen(path.c_str(), "rb");
    if (!reader.file || !readHeader(reader, true)) {
        closeReader(reader);
        return {};
    }
    const int width = static_cast<int>(reader.cinfo.output_width);
    const int height = static_cast<int>(reader.cinfo.output_height);
    ImageSurface surface(PixelFormat::Rgb24, width, height);
    // Sized for four bytes a pixel, which also covers RGB: at width 100 it has 400 bytes, of which
    // an RGB row uses 300.
    std::vector<unsigned char> scanline(static_cast<size_t>(width) * kCmykComponents);
    bool ok = surface.valid();
    if (ok) {
        // Rows may be padded, so the distance is measured between two of them. A picture one row
        // high has no second row, and its stride is never applied beyond row 0.
        const std::ptrdiff_t stride = height > 1 ? surface.row(1) - surface.row(0) : width;
        ok = readRows(reader, scanline.data(), surface.row(0), stride);
    }
    closeReader(reader);
    if (!ok) return {};
    surface.markDirty();
    return surface;
}

// Leaves `width` and `height` untouched on failure. The size is reported as stored, without the
// limit that loadJpeg applies.
bool readJpegSize(const std::string& path, int& width, int& height) {
    Reader reader;
    prepareReader(reader);
    reader.file = std::fopen(path.c_str(), "rb");
    const bool ok = reader.file && readHeader(reader, false);
    if (ok) {
        width = static_cast<int>(reader.cinfo.image_width);
        height = static_cast<int>(reader.cinfo.image_height);
    }
    closeReader(reader);
    return ok;
}

bool writeJpeg(const ImageSurface& surface, const std::string& path, int quality) {
    errno = 0;  // stays 0 when the failure is not the system's
    if (!surface.valid()) return false;
    Writer writer;
    std::memset(&writer.cinfo, 0, sizeof writer.cinfo);
    writer.cinfo.err = jpeg_std_error(&writer.errors.pub);
    writer.errors.pub.error_exit = onFatalError;
    writer.errors.pub.output_message = onMessage;
    writer.file = std::fopen(path.c_str(), "wb");
    if (!writer.file) return false;
    // Done before any pixel is read; the cast is needed because flush() is not const.
    const_cast<ImageSurface&>(surface).flush();
    std::vector<unsigned char> scanline(static_cast<size_t>(surface.width()) * kRgbComponents);
    const std::ptrdiff_t stride = surface.height() > 1 ? surface.row(1) - surface.row(0) : surface.width();
    const bool ok = writeRows(writer, surface.width(), surface.height(), quality, surface.row(0), stride,
                              surface.format() == PixelFormat::Argb32, scanline.data());
    // Saved before the clean-up calls, which may change errno.
    const int writeError = errno;
    if (writer.created) jpeg_destroy_compress(&writer.cinfo);
    // Closing writes the stream's last buffered bytes, so a failure here means an incomplete file
    // and counts as a failed write.
    const bool closed = std::fclose(writer.file) == 0;
    if (!ok) errno = writeError;  // the write's reason, not what closing the stream said after it
    return ok && closed;
}

}  // namespace tessaly::platform
