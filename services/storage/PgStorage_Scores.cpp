// Leaderboards and reported rounds on PostgreSQL.
#include "services/storage/PgConnection.h"
#include "services/storage/PgStorage.h"

namespace services {

// Ranks order by score, then by who reached it first, then by player id, so two
// equal scores never share or swap a rank between two reads, in any process.
std::optional<int64_t> PgStorage::RankOfScore(PGconn* conn, const std::string& board, int64_t playerId) {
  const PgResult rank =
      PgExec(conn,
             "SELECT COUNT(*) + 1 FROM scores s, scores me WHERE me.board = $1 AND me.player_id = $2 "
             "AND s.board = $1 AND (s.score > me.score OR (s.score = me.score AND "
             "(s.updated_at < me.updated_at OR (s.updated_at = me.updated_at AND s.player_id < $2))))",
             {board, playerId});
  if (!rank.ok()) return std::nullopt;
  return rank.Int(0, 0);
}

std::optional<ScoreOutcome> PgStorage::PostScore(int64_t playerId, const std::string& board, int64_t score,
                                                 int64_t nowUnix) {
  return Run<ScoreOutcome>(true, [&](PGconn* conn) -> std::optional<ScoreOutcome> {
    const std::optional<bool> known = LockPlayer(conn, playerId);
    if (!known || !*known) return std::nullopt;
    ScoreOutcome outcome;
    const PgResult find =
        PgExec(conn, "SELECT score FROM scores WHERE board = $1 AND player_id = $2", {board, playerId});
    if (!find.ok()) return std::nullopt;
    outcome.improved = find.rows() == 0 || score > find.Int(0, 0);
    outcome.best = outcome.improved ? score : find.Int(0, 0);
    if (outcome.improved && !PgExec(conn,
                                    "INSERT INTO scores(board, player_id, score, updated_at) VALUES($1, $2, $3, $4) "
                                    "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, "
                                    "updated_at = excluded.updated_at",
                                    {board, playerId, score, nowUnix})
                                 .ok())
      return std::nullopt;
    const std::optional<int64_t> rank = RankOfScore(conn, board, playerId);
    if (!rank) return std::nullopt;
    outcome.rank = *rank;
    return outcome;
  });
}

std::optional<std::vector<LeaderboardEntry>> PgStorage::TopScores(const std::string& board, int count) {
  return Run<std::vector<LeaderboardEntry>>(false, [&](PGconn* conn) -> std::optional<std::vector<LeaderboardEntry>> {
    const PgResult top =
        PgExec(conn,
               "SELECT s.player_id, p.name, s.score FROM scores s JOIN players p ON p.id = s.player_id "
               "WHERE s.board = $1 ORDER BY s.score DESC, s.updated_at, s.player_id LIMIT $2",
               {board, count});
    if (!top.ok()) return std::nullopt;
    std::vector<LeaderboardEntry> entries;
    for (int row = 0; row < top.rows(); ++row)
      entries.push_back({row + int64_t{1}, top.Int(row, 0), top.Text(row, 1), top.Int(row, 2)});
    return entries;
  });
}

std::optional<std::optional<LeaderboardEntry>> PgStorage::RankOf(int64_t playerId, const std::string& board) {
  // One snapshot for the row and its rank.
  return Run<std::optional<LeaderboardEntry>>(
      true, [&](PGconn* conn) -> std::optional<std::optional<LeaderboardEntry>> {
        if (!PgExec(conn, "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY").ok()) return std::nullopt;
        const PgResult find = PgExec(conn,
                                     "SELECT s.score, p.name FROM scores s JOIN players p ON p.id = s.player_id "
                                     "WHERE s.board = $1 AND s.player_id = $2",
                                     {board, playerId});
        if (!find.ok()) return std::nullopt;
        if (find.rows() == 0) return std::optional<LeaderboardEntry>();
        LeaderboardEntry entry{0, playerId, find.Text(0, 1), find.Int(0, 0)};
        const std::optional<int64_t> rank = RankOfScore(conn, board, playerId);
        if (!rank) return std::nullopt;
        entry.rank = *rank;
        return std::optional<LeaderboardEntry>(entry);
      });
}

std::optional<RoundCredit> PgStorage::CreditRound(int64_t playerId, int64_t kills, bool won, const std::string& board,
                                                  int64_t nowUnix) {
  return Run<RoundCredit>(true, [&](PGconn* conn) -> std::optional<RoundCredit> {
    RoundCredit credit;
    // Reports of one player's rounds through two processes take turns: each
    // adds to the total the other committed.
    const std::optional<bool> known = LockPlayer(conn, playerId);
    if (!known) return std::nullopt;
    if (!*known) return credit;
    credit.knownPlayer = true;
    const PgResult before =
        PgExec(conn, "SELECT credited, win_streak FROM round_credits WHERE player_id = $1", {playerId});
    if (!before.ok()) return std::nullopt;
    const int64_t credited = before.rows() == 1 ? before.Int(0, 0) : 0;
    const int64_t streak = before.rows() == 1 ? before.Int(0, 1) : 0;
    credit.winStreak = won ? streak + 1 : 0;
    credit.points = LeaderPointsOfRound(kills, credit.winStreak);
    credit.credited = credited + credit.points;
    if (!PgExec(conn,
                "INSERT INTO round_credits(player_id, credited, rounds, win_streak, updated_at) "
                "VALUES($1, $2, 1, $3, $4) ON CONFLICT(player_id) DO UPDATE SET credited = excluded.credited, "
                "rounds = round_credits.rounds + 1, win_streak = excluded.win_streak, updated_at = excluded.updated_at",
                {playerId, credit.credited, credit.winStreak, nowUnix})
             .ok())
      return std::nullopt;
    if (board.empty()) return credit;
    if (!PgExec(conn,
                "INSERT INTO scores(board, player_id, score, updated_at) VALUES($1, $2, $3, $4) "
                "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, "
                "updated_at = excluded.updated_at WHERE excluded.score > scores.score",
                {board, playerId, credit.credited, nowUnix})
             .ok())
      return std::nullopt;
    return credit;
  });
}

std::optional<int64_t> PgStorage::CreditedPoints(int64_t playerId) {
  return Run<int64_t>(false, [&](PGconn* conn) -> std::optional<int64_t> {
    const PgResult find = PgExec(conn, "SELECT credited FROM round_credits WHERE player_id = $1", {playerId});
    if (!find.ok()) return std::nullopt;
    return find.rows() == 1 ? find.Int(0, 0) : 0;
  });
}

}  // namespace services
