// The services process killed (SIGKILL) in the middle of commits, again and
// again: every restart opens the database, and every commit that was answered
// is there.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <vector>

#include "services/protocol/Base64.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
struct Acknowledged {
  int64_t version = 0;
  std::string data;
};

std::string SavePath(const SignedIn& who, int game) {
  return "/api/v1/players/" + std::to_string(who.playerId) + "/saves/game" + std::to_string(game);
}

// Commits game after game until the process dies, remembering the last answered one.
void CommitUntilKilled(ServicesProcess& services, const SignedIn& who, int game, Acknowledged& last,
                       std::atomic<int64_t>& progress) {
  auto client = services.Client();
  client->set_read_timeout(2, 0);
  for (int i = 0; i < 100000; ++i) {
    const std::string data = "game" + std::to_string(game) + "-commit" + std::to_string(last.version + 1);
    const std::string body = nlohmann::json{
        {"baseVersion", last.version},
        {"description", "crash test"},
        {"playedTimeSeconds", last.version + 1},
        {"data", services::EncodeBase64(
                     data)}}.dump();
    const ApiAnswer answer = Post(*client, SavePath(who, game) + "/commit", body, who.token);
    if (answer.status() != "Success") return;  // the process is gone
    if (answer.body["resolution"] != "written") {
      ADD_FAILURE() << "a commit from the stored version was not written: " << answer.body.dump();
      return;
    }
    last = {answer.body["game"]["version"].get<int64_t>(), data};
    progress = last.version;
  }
}

bool DatabaseIsIntact(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result == "ok";
}
}  // namespace

TEST(ServicesCrash, KilledDuringCommitsKeepsEveryAcknowledgedCommit) {
  constexpr int kGames = 4;
  constexpr int kRounds = 3;
  // No rate limit may stop a writer before the kill: one player writes as fast as it can.
  ServicesProcess services(nlohmann::json{{"requestsPerSecondPerToken", 100000},
                                          {"requestBurstPerToken", 100000},
                                          {"requestsPerSecondPerPlayer", 100000},
                                          {"requestBurstPerPlayer", 100000},
                                          {"requestsPerSecondPerAddressSignedIn", 100000},
                                          {"requestBurstPerAddressSignedIn", 100000}});
  std::vector<Acknowledged> last(kGames);
  std::array<std::atomic<int64_t>, kGames> progress{};
  SignedIn player;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(services.Start()) << "round " << round << ": " << services.Log();
    auto client = services.Client();
    player = SignIn(*client, "crash-test-device-0123456789");
    ASSERT_GT(player.playerId, 0);
    for (int game = 0; game < kGames; ++game) {
      // What survived the last kill: every acknowledged commit, perhaps one more
      // that was written but whose answer was lost with the process.
      const ApiAnswer open = Post(*client, SavePath(player, game) + "/open", "{}", player.token);
      ASSERT_EQ(open.status(), "Success");
      const int64_t stored = open.body["game"]["version"].get<int64_t>();
      EXPECT_GE(stored, last[game].version) << "round " << round << " game " << game;
      EXPECT_LE(stored, last[game].version + 1) << "round " << round << " game " << game;
      if (stored == last[game].version && stored > 0) {
        const ApiAnswer read = Get(*client, SavePath(player, game), player.token);
        EXPECT_EQ(services::DecodeBase64(read.body["data"].get<std::string>()), last[game].data);
      }
      last[game].version = stored;
    }
    std::array<int64_t, kGames> startVersion{};
    for (int game = 0; game < kGames; ++game) startVersion[game] = progress[game] = last[game].version;
    std::vector<std::thread> writers;
    for (int game = 0; game < kGames; ++game) {
      writers.emplace_back([&, game] { CommitUntilKilled(services, player, game, last[game], progress[game]); });
    }
    // Let some commits be answered, then pull the plug mid-stream.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      bool allCommitted = true;
      for (int game = 0; game < kGames; ++game) allCommitted = allCommitted && progress[game] > startVersion[game] + 3;
      if (allCommitted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50 * (round + 1)));
    services.Kill();
    for (auto& writer : writers) writer.join();
    EXPECT_TRUE(DatabaseIsIntact(services.databaseFile())) << "round " << round;
  }
  for (int game = 0; game < kGames; ++game) EXPECT_GT(last[game].version, 3) << "game " << game;
}
