// Leaderboards: each player's best score, the top list and a player's rank.
#include "services/storage/SqliteStatement.h"
#include "services/storage/SqliteStorage.h"

namespace services {

// Ranks order by score, then by who reached it first, then by player id, so two
// equal scores never share or swap a rank between two reads.
std::optional<int64_t> SqliteStorage::RankOfScore(sqlite3* db, const std::string& board, int64_t score,
                                                  int64_t playerId) {
  SqliteStatement rank(db,
                       "SELECT COUNT(*) + 1 FROM scores s, scores me WHERE me.board = ?1 AND me.player_id = ?3 "
                       "AND s.board = ?1 AND (s.score > ?2 OR (s.score = ?2 AND (s.updated_at < me.updated_at OR "
                       "(s.updated_at = me.updated_at AND s.player_id < ?3))))");
  rank.Bind(1, board).Bind(2, score).Bind(3, playerId);
  if (rank.Step() != SQLITE_ROW) return std::nullopt;
  return rank.Int(0);
}

std::optional<ScoreOutcome> SqliteStorage::PostScore(int64_t playerId, const std::string& board, int64_t score,
                                                     int64_t nowUnix) {
  return Write<ScoreOutcome>([&]() -> std::optional<ScoreOutcome> {
    ScoreOutcome outcome;
    SqliteStatement find(db_, "SELECT score FROM scores WHERE board = ?1 AND player_id = ?2");
    find.Bind(1, board).Bind(2, playerId);
    const int found = find.Step();
    if (found != SQLITE_ROW && found != SQLITE_DONE) return std::nullopt;
    outcome.improved = found == SQLITE_DONE || score > find.Int(0);
    outcome.best = outcome.improved ? score : find.Int(0);
    if (outcome.improved) {
      SqliteStatement write(db_,
                            "INSERT INTO scores(board, player_id, score, updated_at) VALUES(?1, ?2, ?3, ?4) "
                            "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, "
                            "updated_at = excluded.updated_at");
      if (!write.Bind(1, board).Bind(2, playerId).Bind(3, score).Bind(4, nowUnix).Run()) return std::nullopt;
    }
    const std::optional<int64_t> rank = RankOfScore(db_, board, outcome.best, playerId);
    if (!rank) return std::nullopt;
    outcome.rank = *rank;
    return outcome;
  });
}

std::optional<std::vector<LeaderboardEntry>> SqliteStorage::TopScores(const std::string& board, int count) {
  std::lock_guard lock(readMutex_);
  SqliteStatement top(reader_,
                      "SELECT s.player_id, p.name, s.score FROM scores s JOIN players p ON p.id = s.player_id "
                      "WHERE s.board = ?1 ORDER BY s.score DESC, s.updated_at, s.player_id LIMIT ?2");
  top.Bind(1, board).Bind(2, static_cast<int64_t>(count));
  std::vector<LeaderboardEntry> entries;
  int code = SQLITE_ROW;
  while ((code = top.Step()) == SQLITE_ROW) {
    entries.push_back({static_cast<int64_t>(entries.size()) + 1, top.Int(0), top.Text(1), top.Int(2)});
  }
  if (code != SQLITE_DONE) return std::nullopt;
  return entries;
}

std::optional<std::optional<LeaderboardEntry>> SqliteStorage::RankOf(int64_t playerId, const std::string& board) {
  std::lock_guard lock(readMutex_);
  SqliteStatement find(reader_,
                       "SELECT s.score, p.name FROM scores s JOIN players p ON p.id = s.player_id "
                       "WHERE s.board = ?1 AND s.player_id = ?2");
  find.Bind(1, board).Bind(2, playerId);
  const int found = find.Step();
  if (found == SQLITE_DONE) return std::optional<LeaderboardEntry>();
  if (found != SQLITE_ROW) return std::nullopt;
  LeaderboardEntry entry{0, playerId, find.Text(1), find.Int(0)};
  const std::optional<int64_t> rank = RankOfScore(reader_, board, entry.score, playerId);
  if (!rank) return std::nullopt;
  entry.rank = *rank;
  return std::optional<LeaderboardEntry>(entry);
}

}  // namespace services
