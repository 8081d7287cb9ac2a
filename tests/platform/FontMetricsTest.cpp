#include <gtest/gtest.h>

#include <optional>

#include "platform/FontMetrics.h"

namespace tessaly::platform {
namespace {

// Liberation Sans and Liberation Serif (fonts-liberation2, a dependency of the program) carry the
// advance widths of Arial and Times New Roman: "Hello" is H + e + l + l + o.
TEST(FontMetrics, MeasuresWithTheMetricsOfTheViewerFamily) {
    FontMetrics& metrics = FontMetrics::shared();
    const std::optional<TextMeasure> arial = metrics.measure("Arial", false, false, 10, u"Hello");
    ASSERT_TRUE(arial);
    EXPECT_NEAR(arial->width, 10 * (1479 + 1139 + 455 + 455 + 1139) / 2048.0, 0.01);
    EXPECT_EQ(arial->characters, 5);
    const std::optional<TextMeasure> times = metrics.measure("times new roman", false, false, 20, u"Hello");
    ASSERT_TRUE(times);
    EXPECT_NEAR(times->width, 20 * (1479 + 909 + 569 + 569 + 1024) / 2048.0, 0.02);
    // Bold faces have their own widths.
    const std::optional<TextMeasure> bold = metrics.measure("Arial", true, false, 10, u"Hello");
    ASSERT_TRUE(bold);
    EXPECT_GT(bold->width, arial->width);
}

TEST(FontMetrics, KernsPairsAsViewersDo) {
    FontMetrics& metrics = FontMetrics::shared();
    const auto pair = metrics.measure("Arial", false, false, 100, u"AV");
    const auto a = metrics.measure("Arial", false, false, 100, u"A");
    const auto v = metrics.measure("Arial", false, false, 100, u"V");
    ASSERT_TRUE(pair && a && v);
    EXPECT_LT(pair->width, a->width + v->width - 1);
}

TEST(FontMetrics, NothingWhereAViewerCouldDrawOtherWidths) {
    FontMetrics& metrics = FontMetrics::shared();
    // A family whose stand-in here is a generic fallback, not a metric-compatible clone.
    EXPECT_FALSE(metrics.measure("Georgia", false, false, 10, u"Hello"));
    EXPECT_FALSE(metrics.measure("No Such Family", false, false, 10, u"Hello"));
    EXPECT_FALSE(metrics.hasMetricFace("Georgia"));
    EXPECT_TRUE(metrics.hasMetricFace("Calibri"));
    // A character the face lacks is drawn from another font.
    EXPECT_FALSE(metrics.measure("Arial", false, false, 10, u"Hello \u4E2D"));
    EXPECT_FALSE(metrics.measure("Arial", false, false, 0, u"Hello"));
    EXPECT_FALSE(metrics.measure("Arial", false, false, 10, u""));
}

TEST(FontMetrics, FullWidthTextOfEastAsianFamiliesIsOneEmPerCharacter) {
    FontMetrics& metrics = FontMetrics::shared();
    const auto han = metrics.measure("\u5b8b\u4f53", false, false, 12, u"\u4E2D\u6587\u3002\u3042");
    ASSERT_TRUE(han);
    EXPECT_DOUBLE_EQ(han->width, 48);
    EXPECT_EQ(han->characters, 4);
    // Latin letters in such a family have widths that depend on the face.
    EXPECT_FALSE(metrics.measure("MS Mincho", false, false, 12, u"\u4E2Dx"));
}

}  // namespace
}  // namespace tessaly::platform
