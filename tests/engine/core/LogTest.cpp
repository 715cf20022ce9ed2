// The log and its capture sink.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

// Logs three entries while one capture is alive, then opens a second one and checks that it holds
// only what was logged after it.
TEST(Log, TheCaptureSinkSeesEveryLevelUntilItsScopeEnds) {
  {
    engine::ScopedLogCapture capture;
    engine::Log::Info("round started");
    engine::Log::Warning("ping high");
    engine::Log::Error("join failed");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "round started"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "ping"));
    // Contains matches level and text together: this text was logged, but as an Error.
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "join failed"));
    EXPECT_EQ(capture.sink().Entries().size(), 3u);
  }
  engine::ScopedLogCapture later;
  engine::Log::Info("after");
  EXPECT_EQ(later.Count("round started"), 0);
  EXPECT_EQ(later.Count("after"), 1);
}
