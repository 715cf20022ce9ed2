// Saved-game quotas against a real vantorq-services process: past a quota the
// call is refused with a clear error naming it, and nothing stored is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "services/protocol/Base64.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
std::string Commit(int64_t base, int64_t played, const std::string& data) {
  return nlohmann::json{{"baseVersion", base},
                        {"description", "d"},
                        {"playedTimeSeconds", played},
                        {"data", services::EncodeBase64(data)}}
      .dump();
}

int64_t ArchivedCount(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  sqlite3_open(database.c_str(), &db);
  int64_t count = -1;
  sqlite3_exec(
      db, "SELECT COUNT(*) FROM saved_game_archive",
      [](void* out, int, char** values, char**) {
        *static_cast<int64_t*>(out) = std::atoll(values[0]);
        return 0;
      },
      &count, nullptr);
  sqlite3_close(db);
  return count;
}
}  // namespace

TEST(ServicesQuotas, PastAQuotaTheCallIsRefusedByNameAndNothingStoredIsLost) {
  ServicesProcess services(
      nlohmann::json{{"maxSavedGamesPerPlayer", 2}, {"maxSavedGameBytes", 100}, {"maxArchivedVersionsPerGame", 2}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, "device-quota-0123456789");
  const std::string saves = "/api/v1/players/" + std::to_string(ann.playerId) + "/saves/";
  ASSERT_EQ(Post(*client, saves + "a/commit", Commit(0, 50, "kept-a"), ann.token).status(), "Success");
  ASSERT_EQ(Post(*client, saves + "b/open", "{}", ann.token).status(), "Success");
  struct Case {
    const char* what;
    std::string path;
    std::string body;
    const char* quota;
  };
  const Case cases[] = {
      {"a third name opened", saves + "c/open", "{}", "savedGames"},
      {"a third name committed", saves + "c/commit", Commit(0, 1, "x"), "savedGames"},
      {"a saved game over its bytes", saves + "a/commit", Commit(1, 60, std::string(101, 'x')), "savedGameBytes"},
  };
  for (const Case& c : cases) {
    const ApiAnswer answer = Post(*client, c.path, c.body, ann.token);
    EXPECT_EQ(answer.code, 400) << c.what;
    EXPECT_EQ(answer.status(), "BadInputError") << c.what;
    EXPECT_EQ(answer.body["quota"], c.quota) << c.what;
    EXPECT_NE(answer.body["error"].get<std::string>().find("nothing was stored"), std::string::npos) << c.what;
  }
  const ApiAnswer a = Get(*client, saves + "a", ann.token);
  EXPECT_EQ(services::DecodeBase64(a.body["data"].get<std::string>()), "kept-a");
  EXPECT_EQ(a.body["game"]["version"], 1);
  EXPECT_EQ(Get(*client, saves + "c", ann.token).status(), "BadInputError");  // never created
  EXPECT_EQ(Post(*client, saves + "a/commit", Commit(1, 60, std::string(100, 'x')), ann.token).status(), "Success");

  // Losing versions of conflicts: the newest two are archived, the stored one stays.
  for (int i = 0; i < 5; ++i) Post(*client, saves + "a/commit", Commit(0, 1, "stale"), ann.token);
  EXPECT_EQ(ArchivedCount(services.databaseFile()), 2);
  EXPECT_EQ(services::DecodeBase64(Get(*client, saves + "a", ann.token).body["data"].get<std::string>()),
            std::string(100, 'x'));
}
