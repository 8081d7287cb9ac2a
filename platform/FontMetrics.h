#pragma once
// Widths of text as a slide viewer draws it, from real font metrics.
//
// A slide names a family that PowerPoint users have (Arial, Times New Roman, Calibri...). On this
// machine those families are drawn with metric-compatible stand-ins (Liberation Sans, Liberation
// Serif, Carlito...), which fontconfig substitutes for them, and whose glyph advances equal the
// originals'. FontMetrics asks fontconfig for the face that a family resolves to, accepts it only
// when it is one of the family's metric-compatible stand-ins (a generic fallback such as DejaVu
// Sans has other widths, and measuring with it would be a guess), and shapes text with HarfBuzz
// on it, kerning included, as LibreOffice and PowerPoint (with kerning on) lay a run out.
//
// Thread-safe: one lock guards the font library and the face cache.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform {

struct TextMeasure {
    double width = 0.0;  // points, at the requested size, kerning applied
    int characters = 0;  // characters a viewer spaces apart (one per glyph cluster)
    // For each UTF-16 index of the text, and one past its end: where the character there starts,
    // in points from the text's start (characters inside a cluster share its start).
    std::vector<double> offsets;
};

class FontMetrics {
public:
    FontMetrics();
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // The instance the converter shares; faces stay loaded for the life of the process.
    static FontMetrics& shared();

    // The natural width of `text` (UTF-16) set in `family` at `sizePoints`, or nothing when no
    // metric-compatible face of the family is installed, or the face lacks a glyph of the text
    // (the viewer would then draw that glyph from another font of unknown width). Text made only
    // of ideographs, kana and full-width forms in a Chinese, Japanese or Korean family is one em
    // per character, whatever face draws it.
    std::optional<TextMeasure> measure(std::string_view family, bool bold, bool italic, double sizePoints,
                                       std::u16string_view text);

    // True when a metric-compatible face of `family` (regular weight) is installed.
    bool hasMetricFace(std::string_view family);

    // The families whose metric-compatible stand-ins this class knows, for documentation and tests.
    static const std::string_view* knownFamilies(std::size_t& count);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tessaly::platform
