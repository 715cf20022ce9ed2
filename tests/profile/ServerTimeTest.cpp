// The time request and the daily reward amount.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "OnlineFixture.h"
#include "engine/core/Random.h"
#include "lobby/ServerTime.h"
#include "profile/DeviceClock.h"
#include "rules/DailyReward.h"

namespace {
struct UtcZone {
  UtcZone() {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

services::HttpResult Answer(const std::string& body, int code = 200) { return {true, code, body, "", false}; }
const int64_t kDevice = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
}  // namespace

TEST(ServerTime, AnswersGiveTheServiceTimeOrFallBackToTheDeviceClockInUtc) {
  UtcZone utc;
  const DateTime device = DateTime::FromUnixSeconds(kDevice);
  struct Case {
    const char* what;
    services::HttpResult result;
    DateTime dateNow;
    std::string log;
  };
  const Case cases[] = {
      {"success", Answer(R"({"success":true,"time":1798000000})"), DateTime::FromUnixSeconds(1798000000),
       "dateNow succes" + DateTime::FromUnixSeconds(1798000000).ToText()},
      {"past 2038", Answer(R"({"success":true,"time":4102444800})"), DateTime::FromCivil(2100, 1, 1),
       "dateNow succes01/01/2100 00:00:00"},
      {"success false", Answer(R"({"success":false,"time":1})"), device, "dateNow not succes" + device.ToText()},
      {"not JSON", Answer("<html>"), device, "dateNow not succes" + device.ToText()},
      {"no time", Answer(R"({"success":true})"), device, "dateNow not succes" + device.ToText()},
      {"unreachable", services::HttpResult{false, 0, "", "Connection", false}, device, ""},
      {"HTTP error", Answer("{}", 503), device, ""},
  };
  for (const Case& c : cases) {
    const ServerTime::Outcome outcome = ServerTime::FromAnswer(c.result, kDevice);
    EXPECT_EQ(outcome.dateNow, c.dateNow) << c.what;
    EXPECT_EQ(outcome.logLine, c.log) << c.what;
  }
}

using TimeRequest = OnlineFixture;

TEST_F(TimeRequest, TheTimeRequestSetsDateNowFromTheService) {
  UtcZone utc;
  ServerTime::GetServerTime(online->worker());
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("dateNow succes"); }));
  const int64_t days =
      DateTime::WholeDaysBetween(gc().dateNow, DateTime::FromUnixSeconds(DeviceClock::UnixSecondsNow()));
  EXPECT_EQ(days, 0);
  EXPECT_NE(gc().dateNow, DateTime::MinValue());
}

TEST_F(TimeRequest, TheTimeServiceDownFallsBackWithoutALogLine) {
  process.Stop();
  ServerTime::GetServerTime(online->worker());
  ASSERT_TRUE(Settle());
  EXPECT_NE(gc().dateNow, DateTime::MinValue());
  EXPECT_FALSE(log.Contains("dateNow"));
}

TEST(DailyReward, BasesGrowWithTheDaysAndSettleOnFactorSeven) {
  const std::pair<int, float> bases[] = {{0, 1.0f}, {1, 4.6021f}, {6, 54.9157f}, {7, 62.3216f}, {-3, 7.0f}};
  for (const auto& [days, base] : bases) EXPECT_NEAR(DailyReward::Base(days), base, 5e-4f) << days;
  EXPECT_EQ(DailyReward::Range(DailyReward::kLeaderPoints, 0), (std::pair{10.0f, 20.0f}));
  EXPECT_EQ(DailyReward::Range(DailyReward::kExtraMoney, 0), (std::pair{15.0f, 30.0f}));
}

TEST(DailyReward, DrawsRoundHalvesToTheEvenNeighbourAndStayInRange) {
  EXPECT_EQ(DailyReward::Round(612.5f), 612);
  EXPECT_EQ(DailyReward::Round(613.5f), 614);
  EXPECT_EQ(DailyReward::Round(612.4f), 612);
  engine::Random random(7);
  for (int i = 0; i < 200; ++i) {
    const int leaderPoints = DailyReward::Draw(DailyReward::kLeaderPoints, 0, random);
    EXPECT_GE(leaderPoints, 10);
    EXPECT_LE(leaderPoints, 20);
    const int money = DailyReward::Draw(DailyReward::kExtraMoney, 7, random);
    EXPECT_GE(money, 935);
    EXPECT_LE(money, 1870);
  }
}
