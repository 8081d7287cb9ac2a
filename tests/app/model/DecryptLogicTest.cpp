// The password dialog's rules: when "Finish" is enabled, how the window unrolls, and what "Finish"
// does with a wrong password, the right one, and a file the core cannot read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/model/TestPdfs.h"
#include "app/model/DecryptLogic.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"

namespace {

using namespace tessaly::testing;

TEST(DecryptLogic, FinishIsEnabledExactlyWhileTheTrimmedTextIsNotEmpty) {
    const struct {
        const char* typed;
        bool enabled;
    } cases[] = {{"", false}, {" ", false}, {" \t\r\n", false}, {"a", true}, {"  a  ", true}, {"\tpass word\n", true}};
    for (const auto& c : cases) EXPECT_EQ(DecryptLogic::finishEnabled(c.typed), c.enabled) << '"' << c.typed << '"';
}

// Heights of the window tick by tick until it is fully shown.
std::vector<int> unroll(int imageHeight) {
    std::vector<int> heights;
    int height = 0;
    for (int tick = 0; tick < 1000; ++tick) {
        const DecryptLogic::Unroll step = DecryptLogic::unrollStep(height, imageHeight);
        height = step.height;
        heights.push_back(height);
        if (step.finished) return heights;
    }
    ADD_FAILURE() << "the window never unrolled completely";
    return heights;
}

TEST(DecryptLogic, TheWindowUnrollsInFifthsOfThePictureHeight) {
    EXPECT_EQ(unroll(248), (std::vector<int>{49, 98, 147, 196, 245, 248}));
    // Reaching the height exactly is not yet past it: one more tick ends the unrolling.
    EXPECT_EQ(unroll(250), (std::vector<int>{50, 100, 150, 200, 250, 250}));
    // A missing or tiny picture still ends, at once or pixel by pixel.
    EXPECT_EQ(unroll(0), std::vector<int>{0});
    EXPECT_EQ(unroll(3), (std::vector<int>{1, 2, 3, 3}));
}

class DecryptFinish : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeTestPdf(plain_, 3));
        ASSERT_TRUE(encryptPdf(plain_, locked_, "user-secret", "owner-secret"));
    }
    TempFolder temp_;
    std::string plain_ = temp_.file("plain.pdf");
    std::string locked_ = temp_.file("locked.pdf");
};

TEST_F(DecryptFinish, AWrongPasswordKeepsTheDialogAndTheRightOneGivesThePageCount) {
    DecryptLogic logic(locked_, "locked.pdf", "3.1 KB");
    EXPECT_EQ(logic.finish("wrong"), DecryptLogic::FinishOutcome::WrongPassword);
    EXPECT_EQ(logic.finish(" user-secret"), DecryptLogic::FinishOutcome::WrongPassword);  // not trimmed
    EXPECT_EQ(logic.pageCountText(), "");
    EXPECT_EQ(logic.password(), "");

    EXPECT_EQ(logic.finish("user-secret"), DecryptLogic::FinishOutcome::Ended);
    EXPECT_EQ(logic.pageCountText(), "3");
    EXPECT_EQ(logic.password(), "user-secret");
}

TEST_F(DecryptFinish, TheOwnerPasswordOpensTheDocumentToo) {
    DecryptLogic logic(locked_, "locked.pdf", "3.1 KB");
    EXPECT_EQ(logic.finish("owner-secret"), DecryptLogic::FinishOutcome::Ended);
    EXPECT_EQ(logic.pageCountText(), "3");
}

TEST_F(DecryptFinish, AFileTheCoreCannotReadEndsTheDialogWithoutAPageCount) {
    const std::string damaged = temp_.file("damaged.pdf");
    ASSERT_TRUE(tessaly::platform::writeFile(damaged, "%PDF-1.4\nnothing here\n"));
    DecryptLogic logic(damaged, "damaged.pdf", "0.0 KB");
    EXPECT_EQ(logic.finish("anything"), DecryptLogic::FinishOutcome::Ended);
    EXPECT_EQ(logic.pageCountText(), "");
    EXPECT_EQ(logic.password(), "anything");
}

TEST(DecryptLogic, TheBackgroundIsPaintedOnlyWithBothTexts) {
    EXPECT_TRUE(DecryptLogic("/a.pdf", "a.pdf", "1.0 KB").paintsBackground());
    EXPECT_FALSE(DecryptLogic("/a.pdf", "", "1.0 KB").paintsBackground());
    EXPECT_FALSE(DecryptLogic("/a.pdf", "a.pdf", "").paintsBackground());
}

}  // namespace
