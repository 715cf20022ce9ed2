// Saved games and their conflict policy (the longest play time wins), and
// achievements, on PostgreSQL.
#include <algorithm>
#include <climits>

#include "services/storage/PgConnection.h"
#include "services/storage/PgStorage.h"

namespace services {

std::optional<bool> PgStorage::LockPlayer(PGconn* conn, int64_t playerId) {
  // NO KEY UPDATE: writers of one player queue here, while the foreign-key
  // checks of other rows that name him are not held up.
  const PgResult lock = PgExec(conn, "SELECT 1 FROM players WHERE id = $1 FOR NO KEY UPDATE", {playerId});
  if (!lock.ok()) return std::nullopt;
  return lock.rows() == 1;
}

std::optional<std::optional<SavedGameRecord>> PgStorage::LoadSavedGame(PGconn* conn, int64_t playerId,
                                                                       const std::string& name) {
  const PgResult find = PgExec(conn,
                               "SELECT version, description, played_time, updated_at, data FROM saved_games "
                               "WHERE player_id = $1 AND name = $2",
                               {playerId, name});
  if (!find.ok()) return std::nullopt;
  if (find.rows() == 0) return std::optional<SavedGameRecord>();
  SavedGameRecord game;
  game.name = name;
  game.version = find.Int(0, 0);
  game.description = find.Text(0, 1);
  game.playedTimeSeconds = find.Int(0, 2);
  game.updatedAtUnix = find.Int(0, 3);
  game.data = find.Bytes(0, 4);
  return std::optional<SavedGameRecord>(std::move(game));
}

std::optional<bool> PgStorage::HasRoomForName(PGconn* conn, int64_t playerId, int maxNames) {
  const PgResult count = PgExec(conn, "SELECT COUNT(*) FROM saved_games WHERE player_id = $1", {playerId});
  if (!count.ok()) return std::nullopt;
  return count.Int(0, 0) < maxNames;
}

bool PgStorage::ArchiveVersion(PGconn* conn, int64_t playerId, const SavedGameRecord& version, const char* reason,
                               int maxKept, int64_t nowUnix) {
  // The archive keeps the newest maxKept losing versions of the name.
  return PgExec(conn,
                "INSERT INTO saved_game_archive(player_id, name, version, description, played_time, data, reason, "
                "archived_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                {playerId, version.name, version.version, version.description, version.playedTimeSeconds,
                 PgParam::Bytes(version.data), reason, nowUnix})
             .ok() &&
         PgExec(conn,
                "DELETE FROM saved_game_archive WHERE player_id = $1 AND name = $2 AND id NOT IN "
                "(SELECT id FROM saved_game_archive WHERE player_id = $1 AND name = $2 ORDER BY id DESC LIMIT $3)",
                {playerId, version.name, std::max(0, maxKept)})
             .ok();
}

std::optional<CommitOutcome> PgStorage::OpenSavedGame(int64_t playerId, const std::string& name,
                                                      const SavedGameQuota& quota, int64_t nowUnix) {
  return Run<CommitOutcome>(true, [&](PGconn* conn) -> std::optional<CommitOutcome> {
    CommitOutcome outcome;
    auto existing = LoadSavedGame(conn, playerId, name);
    if (!existing) return std::nullopt;
    if (*existing) {
      outcome.current = std::move(**existing);
      return outcome;
    }
    const std::optional<bool> known = LockPlayer(conn, playerId);
    if (!known || !*known) return std::nullopt;
    // Under the lock: another process may have made it, or another name, meanwhile.
    existing = LoadSavedGame(conn, playerId, name);
    if (!existing) return std::nullopt;
    if (*existing) {
      outcome.current = std::move(**existing);
      return outcome;
    }
    const std::optional<bool> room = HasRoomForName(conn, playerId, quota.maxNames);
    if (!room) return std::nullopt;
    if (!*room) {
      outcome.result = CommitOutcome::Result::OverNameQuota;
      return outcome;
    }
    if (!PgExec(conn,
                "INSERT INTO saved_games(player_id, name, version, description, played_time, data, updated_at) "
                "VALUES($1, $2, 0, '', 0, ''::bytea, $3)",
                {playerId, name, nowUnix})
             .ok())
      return std::nullopt;
    outcome.current = SavedGameRecord{name, 0, "", 0, nowUnix, ""};
    return outcome;
  });
}

std::optional<SavedGameRecord> PgStorage::ReadSavedGame(int64_t playerId, const std::string& name) {
  return Run<SavedGameRecord>(false, [&](PGconn* conn) -> std::optional<SavedGameRecord> {
    auto game = LoadSavedGame(conn, playerId, name);
    if (!game) return std::nullopt;
    return *game;
  });
}

std::optional<CommitOutcome> PgStorage::CommitSavedGame(int64_t playerId, const std::string& name, int64_t baseVersion,
                                                        const std::string& description, int64_t playedTimeSeconds,
                                                        const std::string& data, const SavedGameQuota& quota,
                                                        int64_t nowUnix, bool replacesDamaged) {
  return Run<CommitOutcome>(true, [&](PGconn* conn) -> std::optional<CommitOutcome> {
    // Commits of one player take turns here, from whichever process: what is
    // read below is the last committed version, and stays so until this ends.
    const std::optional<bool> known = LockPlayer(conn, playerId);
    if (!known || !*known) return std::nullopt;
    const auto existing = LoadSavedGame(conn, playerId, name);
    if (!existing) return std::nullopt;
    CommitOutcome outcome;
    if (!*existing) {
      const std::optional<bool> room = HasRoomForName(conn, playerId, quota.maxNames);
      if (!room) return std::nullopt;
      if (!*room) {
        outcome.result = CommitOutcome::Result::OverNameQuota;
        return outcome;
      }
    }
    SavedGameRecord stored = existing->value_or(SavedGameRecord{name, 0, "", 0, 0, ""});
    SavedGameRecord incoming{name, stored.version + 1, description, playedTimeSeconds, nowUnix, data};
    if (baseVersion > stored.version) {
      outcome.result = CommitOutcome::Result::BadBaseVersion;
      outcome.current = stored;
      return outcome;
    }
    if (baseVersion < stored.version) {
      // Another device committed since this one opened: the longer play wins,
      // the other version goes to the archive.
      if (playedTimeSeconds > stored.playedTimeSeconds) {
        outcome.result = CommitOutcome::Result::WrittenOverStored;
        if (!ArchiveVersion(conn, playerId, stored, "replaced-by-longer-play", quota.maxArchivedVersions, nowUnix))
          return std::nullopt;
      } else {
        outcome.result = CommitOutcome::Result::KeptStored;
        SavedGameRecord refused = incoming;
        refused.version = baseVersion;
        if (!ArchiveVersion(conn, playerId, refused, "shorter-play-than-stored", quota.maxArchivedVersions, nowUnix))
          return std::nullopt;
        outcome.current = stored;
        return outcome;
      }
    }
    if (replacesDamaged && outcome.result == CommitOutcome::Result::Written && stored.version > 0 &&
        !ArchiveVersion(conn, playerId, stored, "damaged-replaced-by-local", quota.maxArchivedVersions, nowUnix))
      return std::nullopt;
    if (!PgExec(conn,
                "INSERT INTO saved_games(player_id, name, version, description, played_time, data, updated_at) "
                "VALUES($1, $2, $3, $4, $5, $6, $7) ON CONFLICT(player_id, name) DO UPDATE SET "
                "version = excluded.version, description = excluded.description, "
                "played_time = excluded.played_time, data = excluded.data, updated_at = excluded.updated_at",
                {playerId, name, incoming.version, description, playedTimeSeconds, PgParam::Bytes(data), nowUnix})
             .ok())
      return std::nullopt;
    outcome.current = incoming;
    return outcome;
  });
}

std::optional<int64_t> PgStorage::ArchivedVersionCount(int64_t playerId, const std::string& name) {
  return Run<int64_t>(false, [&](PGconn* conn) -> std::optional<int64_t> {
    const PgResult count =
        PgExec(conn, "SELECT COUNT(*) FROM saved_game_archive WHERE player_id = $1 AND name = $2", {playerId, name});
    if (!count.ok()) return std::nullopt;
    return count.Int(0, 0);
  });
}

std::optional<AchievementRecord> PgStorage::UpdateAchievement(int64_t playerId, const std::string& id,
                                                              AchievementChange change, int64_t steps,
                                                              int64_t nowUnix) {
  return Run<AchievementRecord>(true, [&](PGconn* conn) -> std::optional<AchievementRecord> {
    const std::optional<bool> known = LockPlayer(conn, playerId);
    if (!known || !*known) return std::nullopt;
    AchievementRecord record;
    record.id = id;
    const PgResult find = PgExec(conn,
                                 "SELECT state, steps FROM achievements WHERE player_id = $1 AND "
                                 "achievement_id = $2",
                                 {playerId, id});
    if (!find.ok()) return std::nullopt;
    if (find.rows() == 1) {
      record.state = static_cast<AchievementRecord::State>(find.Int(0, 0));
      record.steps = find.Int(0, 1);
    }
    ApplyAchievementChange(record, change, steps);
    if (record.changed && !PgExec(conn,
                                  "INSERT INTO achievements(player_id, achievement_id, state, steps, updated_at) "
                                  "VALUES($1, $2, $3, $4, $5) ON CONFLICT(player_id, achievement_id) DO UPDATE SET "
                                  "state = excluded.state, steps = excluded.steps, updated_at = excluded.updated_at",
                                  {playerId, id, static_cast<int64_t>(record.state), record.steps, nowUnix})
                               .ok())
      return std::nullopt;
    return record;
  });
}

std::optional<std::vector<AchievementRecord>> PgStorage::Achievements(int64_t playerId) {
  return Run<std::vector<AchievementRecord>>(false, [&](PGconn* conn) -> std::optional<std::vector<AchievementRecord>> {
    const PgResult list = PgExec(conn,
                                 "SELECT achievement_id, state, steps FROM achievements WHERE player_id = $1 "
                                 "ORDER BY achievement_id COLLATE \"C\"",
                                 {playerId});
    if (!list.ok()) return std::nullopt;
    std::vector<AchievementRecord> records;
    for (int row = 0; row < list.rows(); ++row)
      records.push_back(
          {list.Text(row, 0), static_cast<AchievementRecord::State>(list.Int(row, 1)), list.Int(row, 2), false});
    return records;
  });
}

}  // namespace services
