/*
 * Checks that buffering changes when trace lines reach stderr but not what they say. Both tests
 * capture stderr and turn buffering and tracing off before they end, since these switches stay set
 * between calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/KSObject.h"
#include "foundation/KSTrace.h"

namespace {

TEST(TraceTest, BufferedModeWritesTheSameLinesAfterAFlush) {
    KSSetTraceEnabled(true);
    testing::internal::CaptureStderr();
    delete new KSObject();
    const std::string direct = testing::internal::GetCapturedStderr();
    ASSERT_EQ(direct, "14:00:09 [KSFoundation] KSObject KSObject()\n14:00:09 [KSFoundation] KSObject ~KSObject()\n");

    testing::internal::CaptureStderr();
    KSSetTraceBuffered(true);
    delete new KSObject();
    KSTraceFormat("%s %d\n", "formatted", 7);
    KSTraceFlush();
    KSSetTraceBuffered(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), direct + "formatted 7\n");
    KSSetTraceEnabled(false);
}

TEST(TraceTest, BufferedLinesAreHeldUntilFlushed) {
    KSSetTraceEnabled(true);
    testing::internal::CaptureStderr();
    KSSetTraceBuffered(true);
    KSTraceLine("held\n");
    // Empties stdio's own buffer, so an empty capture shows that the line is held by the trace and
    // isn't merely waiting in stderr.
    std::fflush(stderr);
    const std::string before = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    KSSetTraceBuffered(false);  // writes what is pending
    EXPECT_EQ(before, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "held\n");
    KSSetTraceEnabled(false);
}

}  // namespace
