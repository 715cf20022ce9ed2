// What operators watch: the metrics text, the shed warning, and a real server
// process scraped over HTTP while clients use it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/server/ServerMetrics.h"
#include "tests/net/support/RawEnetClient.h"
#include "tests/net/support/RedisServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FreePort.h"
#include "tests/support/TestSupport.h"

namespace net::test {
namespace {

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

TEST(Metrics, EveryCountIsLabelledByShardAndRefusalsAndDropsByReason) {
  ShardSample first;
  first.stats.rooms = 3;
  first.stats.peers = 7;
  first.stats.statesShed = 12;
  first.stats.refusalsByReason = {{"RateLimited", 4}, {"RoomFull", 1}};
  first.stats.dropsByReason = {{"TooSlow", 2}};
  first.bytesSent = 123456789012;
  // Three ticks: on time, 3 ms late, 30 ms late.
  first.stats.ticks = 3;
  first.stats.ticksLateAtMost = {1, 1, 2, 2, 2, 3, 3};
  first.stats.latenessSeconds = 0.033;
  ShardSample second;
  second.stats.rooms = 1;
  const std::string text = RenderMetrics({first, second}, {});
  EXPECT_TRUE(Has(text, "# TYPE vantorq_rooms gauge"));
  EXPECT_TRUE(Has(text, "vantorq_rooms{shard=\"0\"} 3"));
  EXPECT_TRUE(Has(text, "vantorq_rooms{shard=\"1\"} 1"));
  EXPECT_TRUE(Has(text, "vantorq_peers{shard=\"0\"} 7"));
  EXPECT_TRUE(Has(text, "vantorq_states_shed_total{shard=\"0\"} 12"));
  EXPECT_TRUE(Has(text, "vantorq_bytes_sent_total{shard=\"0\"} 123456789012")) << "counters keep every digit";
  EXPECT_TRUE(Has(text, "vantorq_refusals_total{shard=\"0\",reason=\"RateLimited\"} 4"));
  EXPECT_TRUE(Has(text, "vantorq_refusals_total{shard=\"0\",reason=\"RoomFull\"} 1"));
  EXPECT_TRUE(Has(text, "vantorq_drops_total{shard=\"0\",reason=\"TooSlow\"} 2"));
  EXPECT_TRUE(Has(text, "# TYPE vantorq_tick_lateness_seconds histogram"));
  EXPECT_TRUE(Has(text, "vantorq_tick_lateness_seconds_bucket{shard=\"0\",le=\"0.001\"} 1"));
  EXPECT_TRUE(Has(text, "vantorq_tick_lateness_seconds_bucket{shard=\"0\",le=\"0.005\"} 2"));
  EXPECT_TRUE(Has(text, "vantorq_tick_lateness_seconds_bucket{shard=\"0\",le=\"+Inf\"} 3"));
  EXPECT_TRUE(Has(text, "vantorq_tick_lateness_seconds_count{shard=\"0\"} 3"));
  EXPECT_EQ(text.find("vantorq_directory"), std::string::npos) << "no directory, no directory metrics";

  const std::string withDirectory = RenderMetrics({first}, {true, false, 5});
  EXPECT_TRUE(Has(withDirectory, "vantorq_directory_up 0"));
  EXPECT_TRUE(Has(withDirectory, "vantorq_directory_errors_total 5"));
}

// Once a period while states are shed, with the share of that period; nothing
// in a period without shedding, nothing before a period has passed.
TEST(Metrics, TheShedWarningComesOnceAPeriodWhileStatesAreShed) {
  ShedWatch watch(60.0);
  struct Step {
    double now;
    uint64_t shed, offered;
    const char* says;  // nullptr: nothing
  };
  const std::vector<Step> steps = {
      {0, 0, 0, nullptr},
      {30, 50, 500, nullptr},  // within the first minute
      {60, 100, 1000, "10.0% shed (100 of 1000"},
      {61, 150, 1100, nullptr},  // a new minute has begun
      {120, 400, 2000, "30.0% shed (300 of 1000"},
      {180, 400, 3000, nullptr},  // no shedding this minute
      {240, 401, 3000, "100.0% shed (1 of 0"},
  };
  for (const Step& step : steps) {
    const auto said = watch.Check(step.now, step.shed, step.offered);
    if (step.says == nullptr) {
      EXPECT_FALSE(said) << step.now << ": " << said.value_or("");
    } else {
      ASSERT_TRUE(said) << step.now;
      EXPECT_NE(said->find(step.says), std::string::npos) << *said;
    }
  }
}

// The body of GET /metrics once it holds every line, or the last body seen.
std::string ScrapeUntil(int port, const std::vector<std::string>& lines) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  std::string body;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < end) {
    if (auto response = client.Get("/metrics"); response && response->status == 200) {
      body = response->body;
      bool all = true;
      for (const auto& line : lines) all = all && Has(body, line);
      if (all) return body;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return body;
}

TEST(Metrics, ARunningServerIsScrapedOverHttpOnLoopback) {
  testing_support::TempFolder folder("vantorq-metrics");
  const int port = testing_support::FreeUdpPort();
  const int metricsPort = FreeTcpPort();
  testing_support::Child server(
      {VANTORQ_SERVER_BINARY, "--config", VANTORQ_SERVER_CONFIG, "--address", "127.0.0.1", "--port",
       std::to_string(port), "--shards", "1", "--metrics-port", std::to_string(metricsPort)},
      folder.path() / "server.txt");
  RawEnetClient first;
  ASSERT_TRUE(first.Connect(port));
  first.Send(HelloMsg{"vantorq-metrics", "eu", "First", 0, ""});
  ASSERT_TRUE(first.WaitFor<WelcomeMsg>());
  first.Send(JoinRoomMsg{JoinMode::Create, "watched", {}});
  ASSERT_TRUE(first.WaitFor<JoinedRoomMsg>());
  RawEnetClient second;
  ASSERT_TRUE(second.Connect(port));
  second.Send(HelloMsg{"vantorq-metrics", "eu", "Second", 0, ""});
  ASSERT_TRUE(second.WaitFor<WelcomeMsg>());
  second.Send(JoinRoomMsg{JoinMode::Create, "watched", {}});
  ASSERT_TRUE(second.WaitFor<JoinFailedMsg>());

  const std::vector<std::string> expected = {"vantorq_rooms{shard=\"0\"} 1", "vantorq_peers{shard=\"0\"} 2",
                                             "vantorq_refusals_total{shard=\"0\",reason=\"RoomExists\"} 1"};
  const std::string body = ScrapeUntil(metricsPort, expected);
  for (const auto& line : expected) EXPECT_TRUE(Has(body, line)) << line << "\n" << body;
  EXPECT_NE(body.find("vantorq_tick_lateness_seconds_count{shard=\"0\"} "), std::string::npos);
  EXPECT_NE(body.find("vantorq_bytes_received_total{shard=\"0\"} "), std::string::npos);
  httplib::Client client("127.0.0.1", metricsPort);
  auto other = client.Get("/");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);

  EXPECT_EQ(server.Stop(10.0), 0);
}

}  // namespace
}  // namespace net::test
