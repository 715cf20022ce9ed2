// Opening the database, its schema, and the players and tokens.
#include "services/storage/SqliteStorage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/storage/SqliteStatement.h"

namespace services {

namespace {
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  device_key_hash TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens(
  token_hash TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tokens_by_player ON tokens(player_id);
CREATE TABLE IF NOT EXISTS saved_games(
  player_id INTEGER NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  description TEXT NOT NULL,
  played_time INTEGER NOT NULL,
  data BLOB NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(player_id, name));
CREATE TABLE IF NOT EXISTS saved_game_archive(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  description TEXT NOT NULL,
  played_time INTEGER NOT NULL,
  data BLOB NOT NULL,
  reason TEXT NOT NULL,
  archived_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS archive_by_game ON saved_game_archive(player_id, name, id);
CREATE TABLE IF NOT EXISTS achievements(
  player_id INTEGER NOT NULL REFERENCES players(id),
  achievement_id TEXT NOT NULL,
  state INTEGER NOT NULL,
  steps INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(player_id, achievement_id));
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(board, player_id));
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, score DESC, updated_at, player_id);
CREATE TABLE IF NOT EXISTS round_credits(
  player_id INTEGER PRIMARY KEY REFERENCES players(id),
  credited INTEGER NOT NULL,
  rounds INTEGER NOT NULL,
  win_streak INTEGER NOT NULL,
  updated_at INTEGER NOT NULL);
)sql";
}  // namespace

const char* ToString(CommitOutcome::Result result) {
  switch (result) {
    case CommitOutcome::Result::Written: return "written";
    case CommitOutcome::Result::WrittenOverStored: return "written-over-stored";
    case CommitOutcome::Result::KeptStored: return "kept-stored";
    case CommitOutcome::Result::BadBaseVersion: return "bad-base-version";
    case CommitOutcome::Result::OverNameQuota: return "over-name-quota";
  }
  return "written";
}

const char* ToString(AchievementRecord::State state) {
  switch (state) {
    case AchievementRecord::State::Hidden: return "hidden";
    case AchievementRecord::State::Revealed: return "revealed";
    case AchievementRecord::State::Unlocked: return "unlocked";
  }
  return "hidden";
}

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::filesystem::path& file, bool synchronousFull) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    engine::Log::Error("services storage: cannot open " + file.string() + ": " +
                       (db ? sqlite3_errmsg(db) : "no memory"));
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db));
  sqlite3_busy_timeout(db, 5000);
  const bool ready = storage->Execute("PRAGMA journal_mode=WAL") &&
                     storage->Execute(synchronousFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL") &&
                     storage->Execute("PRAGMA foreign_keys=ON") && storage->CreateSchema() && storage->OpenReader(file);
  if (!ready) return nullptr;
  return storage;
}

bool SqliteStorage::OpenReader(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &reader_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    engine::Log::Error("services storage: cannot open a reader of " + file.string() + ": " +
                       (reader_ ? sqlite3_errmsg(reader_) : "no memory"));
    return false;
  }
  sqlite3_busy_timeout(reader_, 5000);
  return true;
}

SqliteStorage::~SqliteStorage() {
  sqlite3_close(reader_);
  sqlite3_close(db_);
}

bool SqliteStorage::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    engine::Log::Error(std::string("services storage: ") + (message ? message : "failed") + " in: " + sql);
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool SqliteStorage::CreateSchema() { return Execute(kSchema); }

std::optional<PlayerRecord> SqliteStorage::SignIn(const std::string& deviceKeyHash, const std::string& playerName,
                                                  const std::string& tokenHash, int64_t expiresAtUnix, int64_t nowUnix,
                                                  int maxLiveTokens) {
  return Write<PlayerRecord>([&]() -> std::optional<PlayerRecord> {
    PlayerRecord player;
    SqliteStatement find(db_, "SELECT id, name FROM players WHERE device_key_hash = ?1");
    find.Bind(1, deviceKeyHash);
    const int found = find.Step();
    if (found == SQLITE_ROW) {
      player.id = find.Int(0);
      player.name = find.Text(1);
      if (!playerName.empty() && playerName != player.name) {
        SqliteStatement rename(db_, "UPDATE players SET name = ?1 WHERE id = ?2");
        if (!rename.Bind(1, playerName).Bind(2, player.id).Run()) return std::nullopt;
        player.name = playerName;
      }
    } else if (found == SQLITE_DONE) {
      SqliteStatement insert(db_, "INSERT INTO players(device_key_hash, name, created_at) VALUES(?1, ?2, ?3)");
      if (!insert.Bind(1, deviceKeyHash).Bind(2, playerName).Bind(3, nowUnix).Run()) return std::nullopt;
      player.id = sqlite3_last_insert_rowid(db_);
      player.name = playerName.empty() ? "Player " + std::to_string(player.id) : playerName;
      player.created = true;
      if (playerName.empty()) {
        SqliteStatement name(db_, "UPDATE players SET name = ?1 WHERE id = ?2");
        if (!name.Bind(1, player.name).Bind(2, player.id).Run()) return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
    // Expired tokens of the player go at each sign-in, so the table does not grow
    // with every restart of a device; of the live ones, the newest maxLiveTokens
    // stay (rowids grow with each insert), so a sign-in revokes the oldest.
    SqliteStatement prune(db_, "DELETE FROM tokens WHERE player_id = ?1 AND expires_at <= ?2");
    SqliteStatement token(db_, "INSERT INTO tokens(token_hash, player_id, expires_at) VALUES(?1, ?2, ?3)");
    SqliteStatement oldest(db_,
                           "DELETE FROM tokens WHERE player_id = ?1 AND rowid NOT IN "
                           "(SELECT rowid FROM tokens WHERE player_id = ?1 ORDER BY rowid DESC LIMIT ?2)");
    if (!prune.Bind(1, player.id).Bind(2, nowUnix).Run() ||
        !token.Bind(1, tokenHash).Bind(2, player.id).Bind(3, expiresAtUnix).Run() ||
        !oldest.Bind(1, player.id).Bind(2, int64_t{std::max(1, maxLiveTokens)}).Run())
      return std::nullopt;
    return player;
  });
}

std::optional<bool> SqliteStorage::IsKnownDevice(const std::string& deviceKeyHash) {
  std::lock_guard lock(readMutex_);
  SqliteStatement find(reader_, "SELECT 1 FROM players WHERE device_key_hash = ?1");
  find.Bind(1, deviceKeyHash);
  const int found = find.Step();
  if (found != SQLITE_ROW && found != SQLITE_DONE) return std::nullopt;
  return found == SQLITE_ROW;
}

std::optional<bool> SqliteStorage::RevokeToken(const std::string& tokenHash) {
  return Write<bool>([&]() -> std::optional<bool> {
    SqliteStatement revoke(db_, "DELETE FROM tokens WHERE token_hash = ?1");
    if (!revoke.Bind(1, tokenHash).Run()) return std::nullopt;
    return sqlite3_changes(db_) > 0;
  });
}

std::optional<std::optional<int64_t>> SqliteStorage::PlayerOfToken(const std::string& tokenHash, int64_t nowUnix) {
  std::lock_guard lock(readMutex_);
  SqliteStatement find(reader_, "SELECT player_id FROM tokens WHERE token_hash = ?1 AND expires_at > ?2");
  find.Bind(1, tokenHash).Bind(2, nowUnix);
  const int found = find.Step();
  if (found == SQLITE_DONE) return std::optional<int64_t>();
  if (found != SQLITE_ROW) return std::nullopt;
  return std::optional<int64_t>(find.Int(0));
}

}  // namespace services
