// The services' API against a real vantorq-services process on 127.0.0.1.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "services/client/HttpsWorker.h"
#include "services/protocol/Base64.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
const std::string kKeyA = "device-a-0123456789abcdef";
const std::string kKeyB = "device-b-0123456789abcdef";

std::string Saves(const SignedIn& who, const std::string& name = "Autosaved4") {
  return "/api/v1/players/" + std::to_string(who.playerId) + "/saves/" + name;
}

std::string CommitBody(int64_t base, int64_t played, const std::string& data, const std::string& description = "d") {
  return nlohmann::json{{"baseVersion", base},
                        {"description", description},
                        {"playedTimeSeconds", played},
                        {"data", services::EncodeBase64(data)}}
      .dump();
}

// Every text column of every table, for checks that no secret is stored in the clear.
std::string DatabaseText(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string text;
  for (const char* sql : {"SELECT device_key_hash || name FROM players", "SELECT token_hash FROM tokens"}) {
    sqlite3_exec(
        db, sql,
        [](void* out, int columns, char** values, char**) {
          for (int i = 0; i < columns; ++i) *static_cast<std::string*>(out) += values[i] ? values[i] : "";
          return 0;
        },
        &text, nullptr);
  }
  sqlite3_close(db);
  return text;
}

struct ServicesApi : testing::Test {
  ServicesProcess services;
  std::unique_ptr<httplib::SSLClient> client;
  void SetUp() override {
    ASSERT_TRUE(services.Start()) << services.Log();
    client = services.Client();
  }
};
}  // namespace

TEST_F(ServicesApi, HealthAndTimeAnswerOverVerifiedTls) {
  EXPECT_EQ(Get(*client, "/health").status(), "Success");
  const ApiAnswer time = Get(*client, "/api/v1/json/time/server/unix");
  ASSERT_EQ(time.code, 200);
  EXPECT_TRUE(time.body["success"].get<bool>());
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(static_cast<double>(time.body["time"].get<int64_t>()), static_cast<double>(now), 30.0);

  // A client that trusts nothing of ours refuses the self-signed certificate.
  httplib::SSLClient stranger("127.0.0.1", services.port());
  stranger.enable_server_certificate_verification(true);
  stranger.set_ca_cert_path("/nonexistent.pem");
  EXPECT_FALSE(stranger.Get("/health"));

  // The game's client says what to give it when the certificate is not trusted.
  services::HttpsEndpoint untrusting;
  untrusting.port = services.port();
  untrusting.caCertificateFile = "";
  services::HttpsWorker worker(untrusting);
  std::string error;
  worker.Send({"GET", "/health", "", ""}, [&](const services::HttpResult& result) { error = result.error; });
  for (int i = 0; i < 500 && worker.outstanding() > 0; ++i) {
    worker.DeliverCompletions();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  worker.DeliverCompletions();
  EXPECT_NE(error.find("not trusted"), std::string::npos) << error;
  EXPECT_NE(error.find("--services-ca"), std::string::npos) << error;
}

TEST_F(ServicesApi, ADeviceSignsInToTheSamePlayerAndASecondDeviceIsAnotherPlayer) {
  const SignedIn first = SignIn(*client, kKeyA, "Ann");
  const SignedIn again = SignIn(*client, kKeyA);
  const SignedIn other = SignIn(*client, kKeyB, "Bob");
  ASSERT_GT(first.playerId, 0);
  EXPECT_EQ(again.playerId, first.playerId);
  EXPECT_NE(again.token, first.token);
  EXPECT_NE(other.playerId, first.playerId);
  // Both tokens of the first device work.
  EXPECT_EQ(Post(*client, Saves(first) + "/open", "{}", first.token).status(), "Success");
  EXPECT_EQ(Post(*client, Saves(again) + "/open", "{}", again.token).status(), "Success");
  // Neither the device key nor a token is stored in the clear.
  const std::string stored = DatabaseText(services.databaseFile());
  EXPECT_NE(stored.find("Ann"), std::string::npos);
  EXPECT_EQ(stored.find(kKeyA), std::string::npos);
  EXPECT_EQ(stored.find(first.token), std::string::npos);
}

TEST_F(ServicesApi, TokensThatAreMissingForgedOrAnotherPlayersAreRefused) {
  const SignedIn ann = SignIn(*client, kKeyA);
  const SignedIn bob = SignIn(*client, kKeyB);
  ASSERT_EQ(Post(*client, Saves(ann) + "/commit", CommitBody(0, 10, "ann's"), ann.token).status(), "Success");
  struct Case {
    const char* what;
    std::string token;
    int code;
  };
  const Case cases[] = {{"no token", "", 401},
                        {"forged token", std::string(64, 'a'), 401},
                        {"malformed token", "not-a-token", 401},
                        {"bob's token on ann's data", bob.token, 403}};
  for (const Case& c : cases) {
    const ApiAnswer read = Get(*client, Saves(ann), c.token);
    EXPECT_EQ(read.code, c.code) << c.what;
    EXPECT_EQ(read.status(), "AuthenticationError") << c.what;
    EXPECT_FALSE(read.body.contains("data")) << c.what;
  }
  EXPECT_EQ(Post(*client, Saves(ann) + "/commit", CommitBody(1, 99, "bob's"), bob.token).code, 403);
  EXPECT_EQ(services::DecodeBase64(Get(*client, Saves(ann), ann.token).body["data"].get<std::string>()), "ann's");
}

TEST(ServicesTokens, AnExpiredTokenIsRefused) {
  ServicesProcess services(nlohmann::json{{"tokenLifetimeSeconds", 1}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, kKeyA);
  const std::string path = "/api/v1/players/" + std::to_string(ann.playerId) + "/achievements";
  const auto start = std::chrono::steady_clock::now();
  ApiAnswer answer = Get(*client, path, ann.token);
  while (answer.status() == "Success" && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    answer = Get(*client, path, ann.token);
  }
  EXPECT_EQ(answer.status(), "AuthenticationError");
  EXPECT_EQ(answer.body["error"], "unknown or expired token");
  EXPECT_EQ(Get(*client, path, SignIn(*client, kKeyA).token).status(), "Success");  // a fresh sign-in works
}

TEST_F(ServicesApi, ASavedGameOpensEmptyThenReadsBackWhatWasCommitted) {
  const SignedIn ann = SignIn(*client, kKeyA);
  const ApiAnswer open = Post(*client, Saves(ann) + "/open", "{}", ann.token);
  ASSERT_EQ(open.status(), "Success");
  EXPECT_EQ(open.body["game"]["version"], 0);
  EXPECT_EQ(Get(*client, Saves(ann), ann.token).body["data"], "");  // the empty byte sequence
  const ApiAnswer commit =
      Post(*client, Saves(ann) + "/commit", CommitBody(0, 42, "350#3#x", "Saved Game at now"), ann.token);
  EXPECT_EQ(commit.body["resolution"], "written");
  EXPECT_EQ(commit.body["game"]["version"], 1);
  const ApiAnswer read = Get(*client, Saves(ann), ann.token);
  EXPECT_EQ(services::DecodeBase64(read.body["data"].get<std::string>()), "350#3#x");
  EXPECT_EQ(read.body["game"]["description"], "Saved Game at now");
  EXPECT_EQ(read.body["game"]["playedTimeSeconds"], 42);
  EXPECT_EQ(Post(*client, Saves(ann) + "/commit", CommitBody(7, 50, "from the future"), ann.token).status(),
            "BadInputError");
}

// Two devices of one player open version 0; each commits from it. The longest
// play time wins whichever arrives last, and the loser is archived, not dropped.
TEST_F(ServicesApi, TwoDevicesCommittingOneSavedGameLoseNoUpdateUnderTheLongestPlayTimePolicy) {
  const SignedIn phone = SignIn(*client, kKeyA);
  const SignedIn tablet = SignIn(*client, kKeyA);
  ASSERT_EQ(Post(*client, Saves(phone) + "/open", "{}", phone.token).body["game"]["version"], 0);
  ASSERT_EQ(Post(*client, Saves(tablet) + "/open", "{}", tablet.token).body["game"]["version"], 0);
  EXPECT_EQ(Post(*client, Saves(phone) + "/commit", CommitBody(0, 100, "phone"), phone.token).body["resolution"],
            "written");
  const ApiAnswer shorter = Post(*client, Saves(tablet) + "/commit", CommitBody(0, 50, "tablet"), tablet.token);
  EXPECT_EQ(shorter.status(), "Success");
  EXPECT_EQ(shorter.body["resolution"], "kept-stored");
  EXPECT_EQ(shorter.body["game"]["playedTimeSeconds"], 100);
  const ApiAnswer longer = Post(*client, Saves(tablet) + "/commit", CommitBody(0, 150, "tablet2"), tablet.token);
  EXPECT_EQ(longer.body["resolution"], "written-over-stored");
  EXPECT_EQ(longer.body["game"]["version"], 2);
  EXPECT_EQ(services::DecodeBase64(Get(*client, Saves(phone), phone.token).body["data"].get<std::string>()), "tablet2");

  sqlite3* db = nullptr;
  sqlite3_open(services.databaseFile().c_str(), &db);
  std::string archived;
  sqlite3_exec(
      db, "SELECT group_concat(CAST(data AS TEXT), ',') FROM saved_game_archive ORDER BY id",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &archived, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(archived, "tablet,phone");
}

TEST_F(ServicesApi, InputsBeyondTheLimitsAreRefusedAsBadInput) {
  const SignedIn ann = SignIn(*client, kKeyA);
  struct Case {
    const char* what;
    std::string path;
    std::string body;
  };
  const std::string deep = std::string(50, '[') + std::string(50, ']');
  const Case cases[] = {
      {"not JSON", Saves(ann) + "/commit", "{"},
      {"nested too deeply", Saves(ann) + "/commit", "{\"a\":" + deep + "}"},
      {"description too long", Saves(ann) + "/commit", CommitBody(0, 1, "x", std::string(300, 'd'))},
      {"data not base64", Saves(ann) + "/commit",
       R"({"baseVersion":0,"description":"","playedTimeSeconds":1,"data":"@@@@"})"},
      {"negative play time", Saves(ann) + "/commit", CommitBody(0, -5, "x")},
      {"unknown achievement action", "/api/v1/players/" + std::to_string(ann.playerId) + "/achievements/a1",
       R"({"action":"explode"})"},
      {"score of the wrong type", "/api/v1/players/" + std::to_string(ann.playerId) + "/leaderboards/lp",
       R"({"score":"many"})"},
      {"short device key", "/api/v1/signin", R"({"deviceKey":"short"})"},
      {"device key with odd characters", "/api/v1/signin", R"({"deviceKey":"abc'; DROP TABLE players;--xx"})"},
  };
  for (const Case& c : cases) {
    const ApiAnswer answer = Post(*client, c.path, c.body, ann.token);
    EXPECT_EQ(answer.code, 400) << c.what;
    EXPECT_EQ(answer.status(), "BadInputError") << c.what;
  }
  EXPECT_EQ(Post(*client, Saves(ann) + "/commit", std::string(100 * 1024, ' '), ann.token).code, 413);
  EXPECT_EQ(Get(*client, "/api/v1/players/" + std::to_string(ann.playerId) + "/saves/..%2Fx", ann.token).code, 404);
  EXPECT_EQ(Get(*client, "/api/v1/leaderboards/lp?top=1000", ann.token).status(), "BadInputError");
  EXPECT_EQ(Get(*client, Saves(ann), ann.token).status(), "BadInputError");  // nothing was ever stored
}

TEST(ServicesRates, ATokenOverItsRateIsToldToSlowDownAndOthersAreNot) {
  ServicesProcess services(nlohmann::json{{"requestsPerSecondPerToken", 0.5}, {"requestBurstPerToken", 3}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, kKeyA);
  const SignedIn bob = SignIn(*client, kKeyB);
  const std::string path = "/api/v1/players/" + std::to_string(ann.playerId) + "/achievements";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get(*client, path, ann.token).status(), "Success");
  const ApiAnswer limited = Get(*client, path, ann.token);
  EXPECT_EQ(limited.code, 429);
  EXPECT_EQ(limited.status(), "TimeoutError");
  EXPECT_EQ(Get(*client, "/api/v1/players/" + std::to_string(bob.playerId) + "/achievements", bob.token).status(),
            "Success");
}

TEST_F(ServicesApi, AchievementsUnlockOnceAndARevealNeverHidesAnUnlock) {
  const SignedIn ann = SignIn(*client, kKeyA);
  const std::string base = "/api/v1/players/" + std::to_string(ann.playerId) + "/achievements/";
  struct Step {
    const char* id;
    const char* body;
    const char* state;
    bool changed;
  };
  const Step steps[] = {{"first_blood", R"({"action":"unlock"})", "unlocked", true},
                        {"first_blood", R"({"action":"unlock"})", "unlocked", false},
                        {"first_blood", R"({"action":"reveal"})", "unlocked", false},
                        {"kills_20", R"({"action":"reveal"})", "revealed", true},
                        {"kills_20", R"({"action":"reveal"})", "revealed", false},
                        {"kills_20", R"({"action":"increment","steps":5})", "revealed", true}};
  for (const Step& s : steps) {
    const ApiAnswer answer = Post(*client, base + s.id, s.body, ann.token);
    EXPECT_EQ(answer.body["state"], s.state) << s.id << " " << s.body;
    EXPECT_EQ(answer.body["changed"], s.changed) << s.id << " " << s.body;
  }
  const ApiAnswer list = Get(*client, base.substr(0, base.size() - 1), ann.token);
  ASSERT_EQ(list.body["achievements"].size(), 2u);
  EXPECT_EQ(list.body["achievements"][1]["steps"], 5);
}

TEST_F(ServicesApi, TheLeaderboardKeepsEachPlayersBestAndRanksThem) {
  const SignedIn ann = SignIn(*client, kKeyA, "Ann");
  const SignedIn bob = SignIn(*client, kKeyB, "Bob");
  auto post = [&](const SignedIn& who, int score) {
    return Post(*client, "/api/v1/players/" + std::to_string(who.playerId) + "/leaderboards/lp",
                nlohmann::json{{"score", score}}.dump(), who.token);
  };
  EXPECT_EQ(post(ann, 50).body["improved"], true);
  const ApiAnswer lower = post(ann, 30);
  EXPECT_EQ(lower.body["improved"], false);
  EXPECT_EQ(lower.body["best"], 50);
  EXPECT_EQ(post(bob, 70).body["rank"], 1);
  const ApiAnswer top = Get(*client, "/api/v1/leaderboards/lp?top=10", ann.token);
  ASSERT_EQ(top.body["entries"].size(), 2u);
  EXPECT_EQ(top.body["entries"][0]["playerName"], "Bob");
  EXPECT_EQ(top.body["entries"][1]["score"], 50);
  EXPECT_EQ(top.body["own"]["rank"], 2);
  EXPECT_TRUE(Get(*client, "/api/v1/leaderboards/empty", ann.token).body["own"].is_null());
}

TEST_F(ServicesApi, HouseAdsServeEachKindAndRefuseUnknownUnits) {
  const ApiAnswer interstitial = Get(*client, "/api/v1/ads/house-interstitial");
  EXPECT_EQ(interstitial.body["ad"]["kind"], "interstitial");
  const ApiAnswer rewarded = Get(*client, "/api/v1/ads/house-rewarded");
  EXPECT_EQ(rewarded.body["ad"]["rewardType"], "Cash");
  EXPECT_EQ(rewarded.body["ad"]["rewardAmount"], 1000);
  EXPECT_EQ(Get(*client, "/api/v1/ads/unknown-unit").status(), "BadInputError");
  EXPECT_EQ(Post(*client, "/api/v1/ads/war-chest/events", R"({"event":"impression"})").status(), "Success");
  EXPECT_EQ(Post(*client, "/api/v1/ads/war-chest/events", R"({"event":"bogus"})").status(), "BadInputError");
}

TEST(ServicesLifecycle, SigtermStopsCleanlyAndARestartKeepsTheCertificateAndTheData) {
  ServicesProcess services;
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, kKeyA, "Ann");
  std::ifstream firstCert(services.certificateFile());
  const std::string certificate((std::istreambuf_iterator<char>(firstCert)), std::istreambuf_iterator<char>());
  EXPECT_EQ(services.Stop(), 0);
  EXPECT_NE(services.Log().find("vantorq-services: stopped"), std::string::npos);

  ASSERT_TRUE(services.Start()) << services.Log();
  std::ifstream secondCert(services.certificateFile());
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(secondCert)), std::istreambuf_iterator<char>()), certificate);
  client = services.Client();
  EXPECT_EQ(SignIn(*client, kKeyA).playerId, ann.playerId);
  EXPECT_EQ(std::filesystem::status(services.dataDir() / "services-key.pem").permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(ServicesApi, TheAuthorizationSchemeIsReadWithoutRegardToCase) {
  const SignedIn ann = SignIn(*client, kKeyA);
  const std::string path = "/api/v1/players/" + std::to_string(ann.playerId) + "/achievements";
  struct Case {
    std::string header;
    int code;
  };
  const Case cases[] = {{"bearer " + ann.token, 200},
                        {"BEARER " + ann.token, 200},
                        {"Bearer  " + ann.token, 200},
                        {"Basic " + ann.token, 401},
                        {"Bearer" + ann.token, 401}};
  for (const Case& c : cases) {
    const httplib::Result result = client->Get(path.c_str(), httplib::Headers{{"Authorization", c.header}});
    ASSERT_TRUE(result) << c.header;
    EXPECT_EQ(result->status, c.code) << c.header;
  }
}

TEST(ServicesLog, APathCanNeitherEndALogLineNorForgeOne) {
  ServicesProcess services(nlohmann::json{{"logRequests", true}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  for (const char* path : {"/api/v1/x%0avantorq-services:%20sign-in%20player=1", "/api/v1/x%0d%0aforged"})
    EXPECT_EQ(Get(*client, path).code, 404) << path;
  const std::string log = services.Log();
  EXPECT_EQ(log.find("\nvantorq-services: sign-in player=1"), std::string::npos) << log;
  EXPECT_EQ(log.find("\nforged"), std::string::npos) << log;
  EXPECT_NE(log.find("path=/api/v1/x%0avantorq-services:%20sign-in%20player=1 status=404"), std::string::npos) << log;
}

TEST(ServicesCatalogue, AScoreToABoardOrAnAchievementTheConfigDoesNotDefineIsRefused) {
  ServicesProcess services(
      nlohmann::json{{"leaderboards", {"leaderboard_leader_points"}}, {"achievements", {"achievement_first_blood"}}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, kKeyA);
  const std::string player = "/api/v1/players/" + std::to_string(ann.playerId);
  struct Case {
    std::string path;
    std::string body;
    const char* status;
  };
  const Case cases[] = {
      {player + "/leaderboards/leaderboard_leader_points", R"({"score":10})", "Success"},
      {player + "/leaderboards/made_up_board", R"({"score":10})", "BadInputError"},
      {player + "/achievements/achievement_first_blood", R"({"action":"unlock"})", "Success"},
      {player + "/achievements/achievement_made_up", R"({"action":"unlock"})", "BadInputError"},
  };
  for (const Case& c : cases) EXPECT_EQ(Post(*client, c.path, c.body, ann.token).status(), c.status) << c.path;
  EXPECT_TRUE(Get(*client, "/api/v1/leaderboards/made_up_board", ann.token).body["entries"].empty());
  EXPECT_EQ(Get(*client, player + "/achievements", ann.token).body["achievements"].size(), 1u);
}
