// Connecting to PostgreSQL, the pool, the schema and its versions, and the
// players and tokens.
#include "services/storage/PgStorage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/storage/PgConnection.h"

namespace services {

namespace {

// Each step brings the schema from the version before it to its own; a step
// once shipped never changes, a later one alters what it made.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players(
  id BIGSERIAL PRIMARY KEY,
  device_key_hash TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE TABLE tokens(
  token_hash TEXT PRIMARY KEY,
  seq BIGSERIAL NOT NULL,
  player_id BIGINT NOT NULL REFERENCES players(id),
  expires_at BIGINT NOT NULL);
CREATE INDEX tokens_by_player ON tokens(player_id, seq);
CREATE TABLE saved_games(
  player_id BIGINT NOT NULL REFERENCES players(id),
  name TEXT NOT NULL,
  version BIGINT NOT NULL,
  description TEXT NOT NULL,
  played_time BIGINT NOT NULL,
  data BYTEA NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY(player_id, name));
CREATE TABLE saved_game_archive(
  id BIGSERIAL PRIMARY KEY,
  player_id BIGINT NOT NULL,
  name TEXT NOT NULL,
  version BIGINT NOT NULL,
  description TEXT NOT NULL,
  played_time BIGINT NOT NULL,
  data BYTEA NOT NULL,
  reason TEXT NOT NULL,
  archived_at BIGINT NOT NULL);
CREATE INDEX archive_by_game ON saved_game_archive(player_id, name, id);
CREATE TABLE achievements(
  player_id BIGINT NOT NULL REFERENCES players(id),
  achievement_id TEXT NOT NULL,
  state INTEGER NOT NULL,
  steps BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY(player_id, achievement_id));
CREATE TABLE scores(
  board TEXT NOT NULL,
  player_id BIGINT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY(board, player_id));
CREATE INDEX scores_by_rank ON scores(board, score DESC, updated_at, player_id);
CREATE TABLE round_credits(
  player_id BIGINT PRIMARY KEY REFERENCES players(id),
  credited BIGINT NOT NULL,
  rounds BIGINT NOT NULL,
  win_streak BIGINT NOT NULL,
  updated_at BIGINT NOT NULL);
)sql",
};

constexpr int64_t kMigrationLock = 0x76616e746f72;  // any constant of ours: processes agree on it
constexpr int kAttempts = 3;

// Where a connection goes, for the log: never the password.
std::string Describe(const std::string& url) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
  if (!options) {
    std::string message = error ? error : "cannot be read";
    PQfreemem(error);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return "database of an unreadable URL (" + message + ")";
  }
  std::string host = "localhost", port = "5432", dbname, user;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    if (!o->val) continue;
    const std::string keyword = o->keyword;
    if (keyword == "host" || keyword == "hostaddr") host = o->val;
    if (keyword == "port") port = o->val;
    if (keyword == "dbname") dbname = o->val;
    if (keyword == "user") user = o->val;
  }
  PQconninfoFree(options);
  return "database " + (dbname.empty() ? user : dbname) + " on " + host + ":" + port;
}

}  // namespace

int PgStorage::SchemaVersion() { return static_cast<int>(std::size(kMigrations)); }

std::unique_ptr<PgStorage> PgStorage::Open(const std::string& url, int connections) {
  const std::string where = Describe(url);
  std::unique_ptr<PgStorage> storage(new PgStorage());
  for (int i = 0; i < std::max(1, connections); ++i) {
    // A database that does not answer fails the start within seconds; a
    // connect_timeout in the URL wins over this one.
    const char* keywords[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {"5", url.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
      std::string message = conn ? PQerrorMessage(conn) : "out of memory";
      while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
      engine::Log::Error("services storage: cannot connect to the " + where + ": " + message);
      PQfinish(conn);
      return nullptr;
    }
    storage->all_.push_back(conn);
    storage->idle_.push_back(conn);
  }
  if (!storage->Migrate()) return nullptr;
  engine::Log::Info("services storage: PostgreSQL " + where + ", schema version " + std::to_string(SchemaVersion()) +
                    ", " + std::to_string(storage->all_.size()) + " connections");
  return storage;
}

PgStorage::~PgStorage() {
  for (PGconn* conn : all_) PQfinish(conn);
}

PGconn* PgStorage::Lease() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [&] { return !idle_.empty(); });
  PGconn* conn = idle_.back();
  idle_.pop_back();
  return conn;
}

void PgStorage::Release(PGconn* conn) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(conn);
  }
  released_.notify_one();
}

bool PgStorage::RunOnConnection(bool transaction, const std::function<bool(PGconn*)>& work) {
  PGconn* conn = Lease();
  struct Return {
    PgStorage* self;
    PGconn* conn;
    ~Return() { self->Release(conn); }
  } giveBack{this, conn};
  // A connection the database dropped (a restart, a failover) is made again
  // before the call; the call fails when that does not work.
  auto reconnect = [&] {
    PQreset(conn);
    if (PQstatus(conn) == CONNECTION_OK) return true;
    engine::Log::Error(std::string("services storage: the database is unreachable: ") + PQerrorMessage(conn));
    return false;
  };
  if (PQstatus(conn) != CONNECTION_OK && !reconnect()) return false;
  // A connection found dead when the call begins is made again and the call run
  // once more: nothing of it reached the database. A failure after that (the
  // link lost mid-transaction, or before the commit was acknowledged) is the
  // call's: running it again could apply it twice.
  if (!transaction) {
    if (work(conn)) return true;
    return PQstatus(conn) != CONNECTION_OK && reconnect() && work(conn);
  }
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (!PgExec(conn, "BEGIN").ok()) {
      if (PQstatus(conn) == CONNECTION_OK || !reconnect() || !PgExec(conn, "BEGIN").ok()) return false;
    }
    if (work(conn) && PgExec(conn, "COMMIT").ok()) return true;
    const std::string state = PgLastFailureState();
    PgExec(conn, "ROLLBACK");
    // 40001 serialization_failure, 40P01 deadlock_detected: nothing was written.
    if (state != "40001" && state != "40P01") return false;
  }
  return false;
}

bool PgStorage::Migrate() {
  return Run<bool>(true,
                   [](PGconn* conn) -> std::optional<bool> {
                     if (!PgExec(conn, "SELECT pg_advisory_xact_lock($1)", {kMigrationLock}).ok() ||
                         !PgExec(conn,
                                 "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL, applied_at "
                                 "TIMESTAMPTZ NOT NULL DEFAULT now())")
                              .ok())
                       return std::nullopt;
                     const PgResult current = PgExec(conn, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
                     if (!current.ok()) return std::nullopt;
                     const int64_t version = current.Int(0, 0);
                     if (version > SchemaVersion()) {
                       engine::Log::Error("services storage: the database has schema version " +
                                          std::to_string(version) + ", newer than this build's " +
                                          std::to_string(SchemaVersion()) + "; run a newer vantorq-services");
                       return std::nullopt;
                     }
                     for (int64_t step = version; step < SchemaVersion(); ++step) {
                       if (!PgExecScript(conn, kMigrations[step]) ||
                           !PgExec(conn, "INSERT INTO schema_version(version) VALUES($1)", {step + 1}).ok())
                         return std::nullopt;
                       engine::Log::Info("services storage: schema brought to version " + std::to_string(step + 1));
                     }
                     return true;
                   })
      .value_or(false);
}

std::optional<PlayerRecord> PgStorage::SignIn(const std::string& deviceKeyHash, const std::string& playerName,
                                              const std::string& tokenHash, int64_t expiresAtUnix, int64_t nowUnix,
                                              int maxLiveTokens) {
  return Run<PlayerRecord>(true, [&](PGconn* conn) -> std::optional<PlayerRecord> {
    PlayerRecord player;
    // Two first sign-ins of one device at once make one player: the second
    // insert waits for the first and then does nothing.
    const PgResult insert = PgExec(conn,
                                   "INSERT INTO players(device_key_hash, name, created_at) VALUES($1, $2, $3) "
                                   "ON CONFLICT(device_key_hash) DO NOTHING RETURNING id",
                                   {deviceKeyHash, playerName, nowUnix});
    if (!insert.ok()) return std::nullopt;
    if (insert.rows() == 1) {
      player.id = insert.Int(0, 0);
      player.created = true;
      player.name = playerName.empty() ? "Player " + std::to_string(player.id) : playerName;
      if (playerName.empty() &&
          !PgExec(conn, "UPDATE players SET name = $1 WHERE id = $2", {player.name, player.id}).ok())
        return std::nullopt;
    } else {
      const PgResult find =
          PgExec(conn, "SELECT id, name FROM players WHERE device_key_hash = $1 FOR NO KEY UPDATE", {deviceKeyHash});
      if (!find.ok() || find.rows() != 1) return std::nullopt;
      player.id = find.Int(0, 0);
      player.name = find.Text(0, 1);
      if (!playerName.empty() && playerName != player.name) {
        if (!PgExec(conn, "UPDATE players SET name = $1 WHERE id = $2", {playerName, player.id}).ok())
          return std::nullopt;
        player.name = playerName;
      }
    }
    // Expired tokens go at each sign-in; of the live ones the newest
    // maxLiveTokens stay (seq grows with each insert).
    if (!PgExec(conn, "DELETE FROM tokens WHERE player_id = $1 AND expires_at <= $2", {player.id, nowUnix}).ok() ||
        !PgExec(conn, "INSERT INTO tokens(token_hash, player_id, expires_at) VALUES($1, $2, $3)",
                {tokenHash, player.id, expiresAtUnix})
             .ok() ||
        !PgExec(conn,
                "DELETE FROM tokens WHERE player_id = $1 AND seq NOT IN "
                "(SELECT seq FROM tokens WHERE player_id = $1 ORDER BY seq DESC LIMIT $2)",
                {player.id, std::max(1, maxLiveTokens)})
             .ok())
      return std::nullopt;
    return player;
  });
}

std::optional<bool> PgStorage::IsKnownDevice(const std::string& deviceKeyHash) {
  return Run<bool>(false, [&](PGconn* conn) -> std::optional<bool> {
    const PgResult find = PgExec(conn, "SELECT 1 FROM players WHERE device_key_hash = $1", {deviceKeyHash});
    if (!find.ok()) return std::nullopt;
    return find.rows() > 0;
  });
}

std::optional<std::optional<int64_t>> PgStorage::PlayerOfToken(const std::string& tokenHash, int64_t nowUnix) {
  return Run<std::optional<int64_t>>(false, [&](PGconn* conn) -> std::optional<std::optional<int64_t>> {
    const PgResult find =
        PgExec(conn, "SELECT player_id FROM tokens WHERE token_hash = $1 AND expires_at > $2", {tokenHash, nowUnix});
    if (!find.ok()) return std::nullopt;
    if (find.rows() == 0) return std::optional<int64_t>();
    return std::optional<int64_t>(find.Int(0, 0));
  });
}

std::optional<bool> PgStorage::RevokeToken(const std::string& tokenHash) {
  return Run<bool>(false, [&](PGconn* conn) -> std::optional<bool> {
    const PgResult revoke = PgExec(conn, "DELETE FROM tokens WHERE token_hash = $1", {tokenHash});
    if (!revoke.ok()) return std::nullopt;
    return revoke.affected() > 0;
  });
}

}  // namespace services
