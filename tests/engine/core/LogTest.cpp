#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/HeapCounter.h"

using vex::Log;

namespace {

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearCapture();
    }
    void TearDown() override { Log::ClearCapture(); }
};

TEST_F(LogCapture, KeepsTheNewestLinesInOrderAndForgetsTheOldest) {
    const int total = static_cast<int>(Log::kKeep) + 25;
    for (int i = 0; i < total; ++i) Log::Info("line " + std::to_string(i));
    auto recent = Log::Recent(3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].text, "line " + std::to_string(total - 3));
    EXPECT_EQ(recent[2].text, "line " + std::to_string(total - 1));
    EXPECT_EQ(Log::Recent().size(), Log::kKeep);
    EXPECT_EQ(Log::Recent().front().text, "line 25") << "lines 0-24 were pushed out";
    EXPECT_EQ(Log::Count("line 25"), 1 + 10) << "line 25 and 250-259 are kept";
    Log::Warning("<color=red>GAMEOVER</color>");
    EXPECT_EQ(Log::Recent(1)[0].text, "<color=red>GAMEOVER</color>") << "colour tags are kept as written";
    EXPECT_EQ(Log::Recent(1)[0].level, vex::LogLevel::Warning);
}

TEST_F(LogCapture, ASteadyStreamOfLinesStopsAllocatingOnceTheRingIsWarm) {
    const char* kLine = "Cached material is active for this enemy piece";
    for (size_t i = 0; i < 2 * Log::kKeep; ++i) Log::Info(kLine);
    long n = vextest::CountAllocations([&] {
        for (int i = 0; i < 500; ++i) Log::Info(kLine);
    });
    EXPECT_EQ(n, 0);
}

}  // namespace
