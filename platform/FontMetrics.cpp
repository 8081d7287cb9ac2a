#include "platform/FontMetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace tessaly::platform {

namespace {

// The size faces are loaded at, in pixels per em at 72 dpi (so one pixel is one point). Large,
// so that the 26.6 fixed-point advances keep a precision far below what a slide can show.
constexpr int kMeasureEmSize = 1000;
constexpr double kFixedPointOne = 64.0;  // FreeType and hb-ft positions are 26.6 fixed point

struct MetricFamily {
    std::string_view viewerFamily;
    // Installed families whose advance widths are those of the viewer family (fontconfig's
    // metric aliases): the stand-in that fontconfig substitutes must be one of these.
    std::array<std::string_view, 4> standIns;
};

constexpr std::array<MetricFamily, 10> kMetricFamilies = {{
    {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L"}},
    {"Times New Roman", {"Liberation Serif", "Tinos", "Nimbus Roman", "Nimbus Roman No9 L"}},
    {"Courier New", {"Liberation Mono", "Cousine", "Nimbus Mono PS", "Nimbus Mono L"}},
    {"Calibri", {"Carlito"}},
    {"Cambria", {"Caladea"}},
    {"Arial Narrow", {"Liberation Sans Narrow", "Nimbus Sans Narrow"}},
    {"Palatino Linotype", {"P052", "TeX Gyre Pagella", "URW Palladio L"}},
    {"Book Antiqua", {"P052", "TeX Gyre Pagella", "URW Palladio L"}},
    {"Century Schoolbook", {"C059", "TeX Gyre Schola", "Century Schoolbook L"}},
    {"Bookman Old Style", {"URW Bookman", "TeX Gyre Bonum", "URW Bookman L"}},
}};

// Chinese, Japanese and Korean families. Their ideographs, kana and full-width forms are one em
// wide in every such face, the viewer's substitute included, so runs made only of those characters
// have a known width even where no face of the family is installed.
constexpr std::string_view kEastAsianFamilies[] = {
    "SimSun",
    "NSimSun",
    "SimHei",
    "KaiTi",
    "FangSong",
    "Microsoft YaHei",
    "DengXian",
    "MingLiU",
    "PMingLiU",
    "DFKai-SB",
    "Microsoft JhengHei",
    "MS Mincho",
    "MS PMincho",
    "MS Gothic",
    "MS PGothic",
    "Meiryo",
    "Yu Gothic",
    "Yu Mincho",
    "Batang",
    "Gulim",
    "Dotum",
    "Gungsuh",
    "Malgun Gothic",
    "宋体",
    "新宋体",
    "黑体",
    "楷体",
    "仿宋",
    "隶书",
    "幼圆",
    "微软雅黑",
    "等线",
    "华文楷体",
    "华文彩云",
    "华文新魏",
    "华文中宋",
    "华文仿宋",
    "华文细黑",
    "华文行楷",
    "方正舒体",
    "方正姚体",
};

bool isFullWidth(char16_t unit) {
    return (unit >= 0x3000 && unit <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
           (unit >= 0x3400 && unit <= 0x4DBF) ||  // ideographs, extension A
           (unit >= 0x4E00 && unit <= 0x9FFF) ||  // unified ideographs
           (unit >= 0xF900 && unit <= 0xFAFF) ||  // compatibility ideographs
           (unit >= 0xFF01 && unit <= 0xFF60);    // full-width forms
}

// The width of a run of full-width characters in an East Asian family, or nothing.
std::optional<TextMeasure> fullWidthMeasure(std::string_view family, double sizePoints, std::u16string_view text) {
    if (std::find(std::begin(kEastAsianFamilies), std::end(kEastAsianFamilies), family) == std::end(kEastAsianFamilies))
        return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), isFullWidth)) return std::nullopt;
    TextMeasure measure;
    measure.characters = static_cast<int>(text.size());
    measure.width = measure.characters * sizePoints;
    for (size_t i = 0; i <= text.size(); ++i) measure.offsets.push_back(static_cast<double>(i) * sizePoints);
    return measure;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

const MetricFamily* metricFamily(std::string_view family) {
    const std::string key = lowerAscii(family);
    for (const MetricFamily& entry : kMetricFamilies)
        if (lowerAscii(entry.viewerFamily) == key) return &entry;
    return nullptr;
}

bool isStandIn(const MetricFamily& entry, std::string_view installedFamily) {
    const std::string key = lowerAscii(installedFamily);
    return std::any_of(entry.standIns.begin(), entry.standIns.end(),
                       [&](std::string_view standIn) { return !standIn.empty() && lowerAscii(standIn) == key; });
}

struct LoadedFace {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
};

}  // namespace

struct FontMetrics::Impl {
    std::mutex lock;
    bool initialised = false;
    FcConfig* config = nullptr;
    FT_Library library = nullptr;
    // Key: viewer family (lower case), bold, italic. A null font records that the family has no
    // metric-compatible face here, so the lookup is made once.
    std::map<std::tuple<std::string, bool, bool>, LoadedFace> faces;
    hb_buffer_t* buffer = nullptr;

    ~Impl() {
        for (auto& [key, loaded] : faces) {
            if (loaded.font) hb_font_destroy(loaded.font);
            if (loaded.face) FT_Done_Face(loaded.face);
        }
        if (buffer) hb_buffer_destroy(buffer);
        if (library) FT_Done_FreeType(library);
        if (config) FcConfigDestroy(config);
    }

    bool initialise() {
        if (initialised) return library != nullptr && config != nullptr;
        initialised = true;
        config = FcInitLoadConfigAndFonts();
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        buffer = hb_buffer_create();
        return library != nullptr && config != nullptr;
    }

    // The stand-in face fontconfig gives for the family and style, when it is metric-compatible.
    LoadedFace load(const MetricFamily& entry, bool bold, bool italic) {
        LoadedFace loaded;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(std::string(entry.viewerFamily).c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return loaded;

        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            isStandIn(entry, reinterpret_cast<const char*>(family))) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &loaded.face) == 0 &&
                FT_Set_Char_Size(loaded.face, 0, kMeasureEmSize * 64, 72, 72) == 0) {
                loaded.font = hb_ft_font_create_referenced(loaded.face);
                hb_ft_font_set_load_flags(loaded.font, FT_LOAD_NO_HINTING);
            } else if (loaded.face) {
                FT_Done_Face(loaded.face);
                loaded.face = nullptr;
            }
        }
        FcPatternDestroy(match);
        return loaded;
    }

    hb_font_t* font(std::string_view family, bool bold, bool italic) {
        const MetricFamily* entry = metricFamily(family);
        if (!entry || !initialise()) return nullptr;
        const auto key = std::make_tuple(lowerAscii(family), bold, italic);
        auto found = faces.find(key);
        if (found == faces.end()) found = faces.emplace(key, load(*entry, bold, italic)).first;
        return found->second.font;
    }
};

FontMetrics::FontMetrics() : impl_(std::make_unique<Impl>()) {}

FontMetrics::~FontMetrics() = default;

FontMetrics& FontMetrics::shared() {
    static FontMetrics instance;
    return instance;
}

std::optional<TextMeasure> FontMetrics::measure(std::string_view family, bool bold, bool italic, double sizePoints,
                                                std::u16string_view text) {
    if (text.empty() || !std::isfinite(sizePoints) || sizePoints <= 0) return std::nullopt;
    if (std::optional<TextMeasure> fullWidth = fullWidthMeasure(family, sizePoints, text)) return fullWidth;
    std::lock_guard<std::mutex> guard(impl_->lock);
    hb_font_t* font = impl_->font(family, bold, italic);
    if (!font) return std::nullopt;

    hb_buffer_t* buffer = impl_->buffer;
    hb_buffer_reset(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(font, buffer, nullptr, 0);

    unsigned int count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const double scale = sizePoints / kMeasureEmSize / kFixedPointOne;
    TextMeasure measure;
    measure.offsets.assign(text.size() + 1, -1.0);
    double advance = 0;
    int clusters = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (glyphs[i].codepoint == 0) return std::nullopt;  // no glyph: drawn from another font
        const uint32_t cluster = glyphs[i].cluster;
        if (i == 0 || cluster != glyphs[i - 1].cluster) ++clusters;  // left to right: clusters ascend
        if (cluster < text.size() && measure.offsets[cluster] < 0) measure.offsets[cluster] = advance * scale;
        advance += positions[i].x_advance;
    }
    measure.width = advance * scale;
    measure.characters = clusters;
    // Indices inside a cluster start where their cluster starts.
    measure.offsets[text.size()] = measure.width;
    double last = 0;
    for (double& offset : measure.offsets) {
        if (offset < 0) offset = last;
        last = offset;
    }
    return measure;
}

bool FontMetrics::hasMetricFace(std::string_view family) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->font(family, false, false) != nullptr;
}

const std::string_view* FontMetrics::knownFamilies(std::size_t& count) {
    static const auto names = [] {
        std::array<std::string_view, kMetricFamilies.size()> list{};
        for (std::size_t i = 0; i < kMetricFamilies.size(); ++i) list[i] = kMetricFamilies[i].viewerFamily;
        return list;
    }();
    count = names.size();
    return names.data();
}

}  // namespace tessaly::platform
