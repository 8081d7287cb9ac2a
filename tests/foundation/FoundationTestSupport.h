// Shared helpers for the KS object family tests: a fixture that keeps the
// trace quiet and the shared pool fresh, stderr capture of trace lines, and a
// probe object that records its own destruction.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/KSFoundation.h"

namespace kstest {

// Trace lines, exactly as the family writes them.
inline constexpr const char* kObjectBorn = "14:00:09 [KSFoundation] KSObject KSObject()\n";
inline constexpr const char* kObjectDied = "14:00:09 [KSFoundation] KSObject ~KSObject()\n";
inline constexpr const char* kRelease = "14:00:09 [KSFoundation] KSObject - release\n";
inline constexpr const char* kDelete = "14:00:09 [KSFoundation] KSObject - delete\n";
inline constexpr const char* kAutorelease = "14:00:09 [KSFoundation] KSObject - autorelease\n";
inline constexpr const char* kPoolAdd = "14:00:09 [KSFoundation] KSGarbager - addObject\n";
inline constexpr const char* kPoolRemove = "14:00:09 [KSFoundation] KSGarbager - removeObject\n";
inline constexpr const char* kPoolClean = "14:00:09 [KSFoundation] KSGarbager - clean ------------------------>\n";
inline constexpr const char* kPoolRemoveAll = "14:00:09 [KSFoundation] KSGarbager - removeAllObjects\n";
inline constexpr const char* kPoolShared = "14:00:09 [KSFoundation] KSGarbager ShareGarbager\n";
inline constexpr const char* kPoolBorn = "14:00:09 [KSFoundation] KSGarbager KSGarbager\n";
inline constexpr const char* kPoolDied = "14:00:09 [KSFoundation] KSGarbager ~KSGarbager\n";
inline constexpr const char* kArrayBorn = "14:00:10 [KSFoundation] KSArray KSArray()\n";
inline constexpr const char* kArrayDied = "14:00:10 [KSFoundation] KSArray ~KSArray()\n";
inline constexpr const char* kArrayAdd = "14:00:10 [KSFoundation] KSArray addObject()\n";
inline constexpr const char* kArrayAddText = "14:00:10 [KSFoundation] KSArray addObject()-Char*\n";
inline constexpr const char* kArrayAddInt = "14:00:10 [KSFoundation] KSArray addObject()-Int\n";
inline constexpr const char* kStringSetup = "14:00:09 [KSFoundation] KSString setup()\n";
inline constexpr const char* kNumberBorn = "14:00:09 [KSFoundation] KSNumber KSNumber()\n";
inline constexpr const char* kNumberDied = "14:00:09 [KSFoundation] KSNumber ~KSNumber()\n";
inline constexpr const char* kDictionaryDied = "14:00:09 [KSFoundation] KSDictionary ~KSDictionary()\n";

inline std::string joined(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
    }
    return text;
}

// Splits captured trace output into its lines (without the newlines).
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Tracing is off while a test runs (so the output stays readable) and the
// shared pool is destroyed before and after each test.
class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        KSSetTraceEnabled(false);
        KSGarbager::DestroySharedGarbager();
    }

    void TearDown() override {
        KSSetTraceEnabled(false);
        KSGarbager::DestroySharedGarbager();
    }

    // Runs `action` with tracing on and returns what it wrote to stderr.
    static std::string traceOf(const std::function<void()>& action) {
        KSSetTraceEnabled(true);
        testing::internal::CaptureStderr();
        action();
        std::string written = testing::internal::GetCapturedStderr();
        KSSetTraceEnabled(false);
        return written;
    }
};

// A KSObject that appends its name to a log when destroyed.
class DestructionProbe : public KSObject {
public:
    DestructionProbe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~DestructionProbe() override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

}  // namespace kstest
