// Two vantorq-services processes on one PostgreSQL database, as behind a load
// balancer: a player may reach either, and both answer alike.
#include <gtest/gtest.h>

#include "services/protocol/Base64.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
std::string CommitBody(int64_t base, int64_t played, const std::string& data) {
  return nlohmann::json{{"baseVersion", base},
                        {"description", "d"},
                        {"playedTimeSeconds", played},
                        {"data", services::EncodeBase64(data)}}
      .dump();
}

struct TwoProcesses : testing::Test {
  std::unique_ptr<ServicesProcess> first, second;
  std::unique_ptr<httplib::SSLClient> a, b;
  void SetUp() override {
    PostgresServer& server = PostgresServer::Shared();
    if (!server.running()) GTEST_SKIP() << "no PostgreSQL to test on: " << server.why();
    const std::string url = server.NewDatabase();
    ASSERT_FALSE(url.empty());
    first = std::make_unique<ServicesProcess>(nlohmann::json{{"storage", url}});
    second = std::make_unique<ServicesProcess>(nlohmann::json{{"storage", url}});
    ASSERT_TRUE(first->Start()) << first->Log();
    ASSERT_TRUE(second->Start()) << second->Log();
    a = first->Client();
    b = second->Client();
  }
};
}  // namespace

TEST_F(TwoProcesses, ATokenOfOneServesAtTheOtherAndSavedGameConflictsSettleAcrossThem) {
  const SignedIn phone = SignIn(*a, "device-a-0123456789abcdef", "Ann");
  ASSERT_GT(phone.playerId, 0) << first->Log();
  const SignedIn tablet = SignIn(*b, "device-a-0123456789abcdef");
  EXPECT_EQ(tablet.playerId, phone.playerId) << "one device is one player through either process";
  const std::string saves = "/api/v1/players/" + std::to_string(phone.playerId) + "/saves/Autosaved4";
  ASSERT_EQ(Post(*a, saves + "/open", "{}", phone.token).body["game"]["version"], 0);
  ASSERT_EQ(Post(*b, saves + "/open", "{}", tablet.token).body["game"]["version"], 0);
  EXPECT_EQ(Post(*a, saves + "/commit", CommitBody(0, 100, "phone"), phone.token).body["resolution"], "written");
  EXPECT_EQ(Post(*b, saves + "/commit", CommitBody(0, 50, "tablet"), tablet.token).body["resolution"], "kept-stored");
  EXPECT_EQ(Post(*b, saves + "/commit", CommitBody(0, 150, "tablet2"), tablet.token).body["resolution"],
            "written-over-stored");
  for (httplib::SSLClient* client : {a.get(), b.get()}) {
    const ApiAnswer read = Get(*client, saves, phone.token);
    EXPECT_EQ(read.body["game"]["version"], 2);
    EXPECT_EQ(services::DecodeBase64(read.body["data"].get<std::string>()), "tablet2");
  }
}

TEST_F(TwoProcesses, BothListTheSameLeaderboardAndTheSameRanks) {
  std::vector<SignedIn> players;
  for (int i = 0; i < 6; ++i) {
    httplib::SSLClient& via = i % 2 ? *b : *a;
    players.push_back(SignIn(via, "device-" + std::to_string(i) + "-0123456789abcdef", "P" + std::to_string(i)));
    ASSERT_GT(players.back().playerId, 0);
    const ApiAnswer posted =
        Post(via, "/api/v1/players/" + std::to_string(players.back().playerId) + "/leaderboards/lp",
             nlohmann::json{{"score", (i * 37) % 5 * 10}}.dump(), players.back().token);
    ASSERT_EQ(posted.status(), "Success");
  }
  const ApiAnswer fromA = Get(*a, "/api/v1/leaderboards/lp?top=10", players[0].token);
  const ApiAnswer fromB = Get(*b, "/api/v1/leaderboards/lp?top=10", players[0].token);
  ASSERT_EQ(fromA.body["entries"].size(), players.size());
  EXPECT_EQ(fromA.body["entries"], fromB.body["entries"]);
  for (const SignedIn& player : players) {
    const ApiAnswer ownA = Get(*a, "/api/v1/leaderboards/lp?top=1", player.token);
    const ApiAnswer ownB = Get(*b, "/api/v1/leaderboards/lp?top=1", player.token);
    EXPECT_EQ(ownA.body["own"], ownB.body["own"]);
    EXPECT_EQ(ownA.body["own"]["playerId"], player.playerId);
  }
}
