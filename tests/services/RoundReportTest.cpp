// The room server's round reports against a real vantorq-services process: only
// its key reports, a report credits the leader-points board, and a client's score
// beyond the credited points is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
const std::string kBoard = "leaderboard_leader_points";
const std::string kRoomServerKey = "room-server-key-0123456789abcdef0123456789";

struct Player {
  int64_t id;
  int64_t kills;
  bool won;
};

std::string Report(const std::vector<Player>& players) {
  nlohmann::json list = nlohmann::json::array();
  for (const Player& p : players) list.push_back({{"playerId", p.id}, {"kills", p.kills}, {"won", p.won}});
  return nlohmann::json{{"room", "Demo"}, {"gameMode", "TDM"}, {"players", list}}.dump();
}

std::string Score(int64_t score) { return nlohmann::json{{"score", score}}.dump(); }

std::string ScorePath(const SignedIn& who) {
  return "/api/v1/players/" + std::to_string(who.playerId) + "/leaderboards/" + kBoard;
}

// A service whose leader-points board is credited from the room server's reports.
struct RoundReports : testing::Test {
  TempFolder keyFolder{"vantorq-room-key"};
  std::unique_ptr<ServicesProcess> services;
  std::unique_ptr<httplib::SSLClient> client;
  SignedIn ann, bob;

  void SetUp() override {
    const std::filesystem::path keyFile = keyFolder.path() / "room-server.key";
    std::ofstream(keyFile) << kRoomServerKey << "\n";
    services = std::make_unique<ServicesProcess>(nlohmann::json{
        {"creditedLeaderboard", kBoard}, {"roomServerKeyFile", keyFile.string()}, {"maxKillsPerReportedRound", 50}});
    ASSERT_TRUE(services->Start()) << services->Log();
    client = services->Client();
    ann = SignIn(*client, "device-ann-0123456789abcdef", "Ann");
    bob = SignIn(*client, "device-bob-0123456789abcdef", "Bob");
    ASSERT_GT(ann.playerId, 0);
    ASSERT_GT(bob.playerId, 0);
  }
  int64_t BoardScoreOf(const SignedIn& who) {
    const ApiAnswer top = Get(*client, "/api/v1/leaderboards/" + kBoard + "?top=10", who.token);
    for (const auto& entry : top.body["entries"]) {
      if (entry["playerId"].get<int64_t>() == who.playerId) return entry["score"].get<int64_t>();
    }
    return -1;
  }
};
}  // namespace

TEST_F(RoundReports, AReportedRoundCreditsTheBoardAndAScoreBeyondItIsRefused) {
  // Ann wins two rounds in a row with 3 and 1 kills (60 + 100, then 20 + 300);
  // Bob loses both. An id the services never gave is named and skipped.
  const ApiAnswer first =
      Post(*client, "/api/v1/rounds", Report({{ann.playerId, 3, true}, {bob.playerId, 1, false}, {999999, 9, true}}),
           kRoomServerKey);
  ASSERT_EQ(first.status(), "Success") << first.body.dump();
  EXPECT_FALSE(first.body["credits"][2]["known"].get<bool>());
  ASSERT_EQ(Post(*client, "/api/v1/rounds", Report({{ann.playerId, 1, true}, {bob.playerId, 0, false}}), kRoomServerKey)
                .status(),
            "Success");
  EXPECT_EQ(BoardScoreOf(ann), 480);
  EXPECT_EQ(BoardScoreOf(bob), 20);

  // The client's own post within the credit is taken as before; beyond it, a clear
  // refusal, and the board keeps what the reports credited.
  EXPECT_EQ(Post(*client, ScorePath(ann), Score(480), ann.token).status(), "Success");
  EXPECT_EQ(Post(*client, ScorePath(bob), Score(15), bob.token).status(), "Success");
  const ApiAnswer beyond = Post(*client, ScorePath(bob), Score(9007199254740991), bob.token);
  EXPECT_EQ(beyond.code, 400);
  EXPECT_EQ(beyond.status(), "BadInputError");
  EXPECT_NE(beyond.body.value("error", "").find("was not recorded"), std::string::npos) << beyond.body.dump();
  EXPECT_EQ(BoardScoreOf(bob), 20);
}

TEST_F(RoundReports, AReportWithoutTheRoomServersKeyCreditsNothing) {
  struct Case {
    const char* what;
    std::string bearer;
    int code;
    std::string status;
  };
  const Case cases[] = {
      {"no key", "", 401, "AuthenticationError"},
      {"a wrong key", "room-server-key-0123456789abcdef0123456788", 401, "AuthenticationError"},
      {"a player's own token", ann.token, 401, "AuthenticationError"},
  };
  for (const Case& c : cases) {
    const ApiAnswer answer = Post(*client, "/api/v1/rounds", Report({{ann.playerId, 40, true}}), c.bearer);
    EXPECT_EQ(answer.code, c.code) << c.what;
    EXPECT_EQ(answer.status(), c.status) << c.what;
  }
  // With the key but more kills than a round can hold: refused whole.
  EXPECT_EQ(Post(*client, "/api/v1/rounds", Report({{ann.playerId, 51, true}}), kRoomServerKey).code, 400);
  EXPECT_EQ(BoardScoreOf(ann), -1);
  EXPECT_EQ(Post(*client, ScorePath(ann), Score(20), ann.token).status(), "BadInputError");
  // The key is never written to the log.
  EXPECT_EQ(services->Log().find(kRoomServerKey), std::string::npos);
}

TEST(RoundReportsUnconfigured, WithoutAKeyFileNoReportIsTaken) {
  ServicesProcess services(nlohmann::json{{"creditedLeaderboard", kBoard}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, "device-ann-0123456789abcdef", "Ann");
  EXPECT_EQ(Post(*client, "/api/v1/rounds", Report({{ann.playerId, 1, true}}), kRoomServerKey).code, 401);
  EXPECT_EQ(Post(*client, ScorePath(ann), Score(0), ann.token).status(), "Success");
  EXPECT_EQ(Post(*client, ScorePath(ann), Score(1), ann.token).status(), "BadInputError");
}

TEST(RoundReportsUnconfigured, AKeyFileThatIsMissingOrHoldsAShortKeyStopsTheStart) {
  TempFolder folder("vantorq-room-key");
  const std::filesystem::path shortKey = folder.path() / "short.key";
  std::ofstream(shortKey) << "too-short\n";
  struct Case {
    const char* what;
    std::filesystem::path file;
    const char* logged;
  };
  const Case cases[] = {{"missing", folder.path() / "none.key", "cannot read the room server key file"},
                        {"short", shortKey, "is shorter than 32 characters"}};
  for (const Case& c : cases) {
    ServicesProcess services(nlohmann::json{{"roomServerKeyFile", c.file.string()}});
    EXPECT_FALSE(services.Start()) << c.what;
    EXPECT_NE(services.Log().find(c.logged), std::string::npos) << c.what << ": " << services.Log();
    EXPECT_EQ(services.Log().find("too-short"), std::string::npos) << c.what;
  }
}
