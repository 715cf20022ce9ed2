// Reported rounds: each player's credited leader points and reported win streak,
// and the board score they lift.
#include "services/storage/SqliteStatement.h"
#include "services/storage/SqliteStorage.h"

namespace services {

std::optional<RoundCredit> SqliteStorage::CreditRound(int64_t playerId, int64_t kills, bool won,
                                                      const std::string& board, int64_t nowUnix) {
  return Write<RoundCredit>([&]() -> std::optional<RoundCredit> {
    RoundCredit credit;
    SqliteStatement player(db_, "SELECT 1 FROM players WHERE id = ?1");
    player.Bind(1, playerId);
    const int found = player.Step();
    if (found == SQLITE_DONE) return credit;
    if (found != SQLITE_ROW) return std::nullopt;
    credit.knownPlayer = true;
    SqliteStatement before(db_, "SELECT credited, win_streak FROM round_credits WHERE player_id = ?1");
    before.Bind(1, playerId);
    const int had = before.Step();
    if (had != SQLITE_ROW && had != SQLITE_DONE) return std::nullopt;
    const int64_t credited = had == SQLITE_ROW ? before.Int(0) : 0;
    const int64_t streak = had == SQLITE_ROW ? before.Int(1) : 0;
    credit.winStreak = won ? streak + 1 : 0;
    credit.points = LeaderPointsOfRound(kills, credit.winStreak);
    credit.credited = credited + credit.points;
    SqliteStatement write(
        db_,
        "INSERT INTO round_credits(player_id, credited, rounds, win_streak, updated_at) "
        "VALUES(?1, ?2, 1, ?3, ?4) ON CONFLICT(player_id) DO UPDATE SET credited = excluded.credited, "
        "rounds = rounds + 1, win_streak = excluded.win_streak, updated_at = excluded.updated_at");
    if (!write.Bind(1, playerId).Bind(2, credit.credited).Bind(3, credit.winStreak).Bind(4, nowUnix).Run())
      return std::nullopt;
    if (board.empty()) return credit;
    SqliteStatement lift(db_,
                         "INSERT INTO scores(board, player_id, score, updated_at) VALUES(?1, ?2, ?3, ?4) "
                         "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, "
                         "updated_at = excluded.updated_at WHERE excluded.score > scores.score");
    if (!lift.Bind(1, board).Bind(2, playerId).Bind(3, credit.credited).Bind(4, nowUnix).Run()) return std::nullopt;
    return credit;
  });
}

std::optional<int64_t> SqliteStorage::CreditedPoints(int64_t playerId) {
  std::lock_guard lock(readMutex_);
  SqliteStatement find(reader_, "SELECT credited FROM round_credits WHERE player_id = ?1");
  find.Bind(1, playerId);
  const int found = find.Step();
  if (found == SQLITE_DONE) return 0;
  if (found != SQLITE_ROW) return std::nullopt;
  return find.Int(0);
}

}  // namespace services
