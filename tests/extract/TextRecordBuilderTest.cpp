// Record building from captured strings, without the PDF core: text direction, the glyph-box
// fallback and colour bytes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "extract/TextRecordBuilder.h"
#include "foundation/KSTrace.h"

namespace tessaly {
namespace {

constexpr AffineMatrix kUprightPage{1, 0, 0, -1, 0, 792};  // the core's 72 dpi device matrix

struct DirectionCase {
    const char* name;
    AffineMatrix textMatrix;
    double rotation;
    bool mirrored;
};

class TextDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(TextDirectionTest, RotationIsClockwiseOnThePageAndMirroringFollowsTheDeterminant) {
    const DirectionCase& c = GetParam();
    const TextDirection direction = textDirection(c.textMatrix, kUprightPage);
    EXPECT_DOUBLE_EQ(direction.rotation, c.rotation);
    EXPECT_EQ(direction.mirrored, c.mirrored);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextDirectionTest,
                         ::testing::Values(DirectionCase{"Upright", {12, 0, 0, 12, 72, 700}, 0, false},
                                           DirectionCase{"UpThePage", {0, 1, -1, 0, 40, 300}, 270, false},
                                           DirectionCase{"DownThePage", {0, -1, 1, 0, 40, 300}, 90, false},
                                           DirectionCase{"UpsideDown", {-1, 0, 0, -1, 300, 300}, 180, false},
                                           DirectionCase{"MirroredLeftToRight", {-1, 0, 0, 1, 300, 300}, 180, true},
                                           DirectionCase{"MirroredUpsideDown", {1, 0, 0, -1, 300, 300}, 0, true},
                                           // A slant that single precision cannot see is no rotation.
                                           DirectionCase{"InvisibleSlant", {1, 1e-9, 0, 1, 72, 700}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class BuildRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        KSSetTraceEnabled(false);
        capture.bytes = "Hi";
        capture.text = u"Hi";
        capture.startX = capture.startY = capture.endY = 100;
        state.fontSize = state.transformedFontSize = 10;
        state.ascent = 0.75;
        state.descent = -0.25;
        state.ctm = kUprightPage;
        state.textMatrix = {1, 0, 0, 1, 100, 100};
        state.pageWidth = 612;
        state.pageHeight = 792;
    }
    void TearDown() override { KSSetTraceEnabled(false); }

    struct Released {
        void operator()(CKS_TextFontInfo* record) const { record->release(); }
    };
    std::unique_ptr<CKS_TextFontInfo, Released> build() {
        return std::unique_ptr<CKS_TextFontInfo, Released>(buildTextRecord(capture, state));
    }

    StringCapture capture;
    ShownStringState state;
};

TEST_F(BuildRecordTest, WithoutAnAdvanceTheGlyphBoxGivesTheGeometry) {
    capture.advance = 0;
    capture.wordBox.add(100, 683, 112, 695);
    const auto record = build();
    ASSERT_TRUE(record);
    EXPECT_DOUBLE_EQ(record->x, 100);
    EXPECT_DOUBLE_EQ(record->width, 12);
    EXPECT_DOUBLE_EQ(record->top, 683);
    EXPECT_DOUBLE_EQ(record->emTop, 683);
    EXPECT_DOUBLE_EQ(record->bottom, 695);
    EXPECT_DOUBLE_EQ(record->emBottom, 695);
    EXPECT_DOUBLE_EQ(record->height, 12);
    EXPECT_DOUBLE_EQ(record->baseline, 692);  // still the start point
}

TEST_F(BuildRecordTest, WithoutAnAdvanceOrAGlyphBoxThereIsNoRecord) {
    capture.advance = 0;
    EXPECT_FALSE(build());
    capture.wordBox.add(100, 683, 100, 683);  // a single point
    EXPECT_FALSE(build());
    capture.wordBox.add(100, 683, 100, 695);  // a zero-width glyph still has a height
    EXPECT_TRUE(build());
}

TEST_F(BuildRecordTest, StyleFlagsComeFromTheDescriptorAndTheName) {
    capture.advance = 10;
    state.fontName = "ABCDEF+Calibri-Italic";
    state.forceBold = true;
    const auto record = build();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bold, 1);
    EXPECT_EQ(record->italic, 1);
    EXPECT_EQ(record->fontName, u"Calibri");
}

TEST_F(BuildRecordTest, TexNamesUrwWordsAndTheDescriptorWeightGiveStyles) {
    capture.advance = 10;
    const struct {
        const char* fontName;
        bool heavyWeight;  // the descriptor's FontWeight is 600 or more
        int bold, italic, smallCaps;
    } cases[] = {
        {"ABCDEF+CMCSC10", false, 0, 0, 1},
        {"SFBX1095", false, 1, 0, 0},
        {"NimbusRomNo9L-ReguItal", false, 0, 1, 0},
        {"NimbusRomNo9L-Medi", false, 1, 0, 0},
        {"F12", true, 1, 0, 0},       // a name that says nothing: the descriptor's weight
        {"SFRM1095", true, 0, 0, 0},  // a TeX name says its weight itself
        {"Helvetica", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        state.fontName = c.fontName;
        state.heavyWeight = c.heavyWeight;
        const auto record = build();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->bold, c.bold) << c.fontName;
        EXPECT_EQ(record->italic, c.italic) << c.fontName;
        EXPECT_EQ(record->smallCaps, c.smallCaps) << c.fontName;
    }
}

TEST_F(BuildRecordTest, CharacterStartsAreKeptOnlyForTextMeasuredAlongTheDeviceX) {
    // A page turned half round by its matrix, and text turned half round by its own: upright on the
    // device, but its advance runs against the device x axis, so the glyph box places it.
    state.ctm = {-1, 0, 0, 1, 612, 0};
    state.textMatrix = {-1, 0, 0, -1, 100, 100};
    capture.bytes = "ab ";
    capture.text = u"ab ";
    capture.unitAdvances = {5, 5, 5};
    capture.advance = 15;
    capture.wordBox.add(497, 683, 512, 695);
    const auto record = build();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->characterStarts.empty());
}

TEST(ColorByteTest, RoundsSixteenDotSixteenComponentsToBytes) {
    EXPECT_EQ(colorByte(0), 0);
    EXPECT_EQ(colorByte(65536), 255);
    EXPECT_EQ(colorByte(32768), 128);  // 127.5 rounds up
    EXPECT_EQ(colorByte(13107), 51);   // 0.2
    EXPECT_EQ(colorByte(-5), 0);
    EXPECT_EQ(colorByte(70000), 255);
}

}  // namespace
}  // namespace tessaly
