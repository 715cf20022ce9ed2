// Saved games and their conflict policy (the longest play time wins), and achievements.
#include <algorithm>

#include "engine/core/Log.h"
#include "services/storage/SqliteStatement.h"
#include "services/storage/SqliteStorage.h"

namespace services {

std::optional<SavedGameRecord> SqliteStorage::LoadSavedGame(sqlite3* db, int64_t playerId, const std::string& name) {
  SqliteStatement find(db,
                       "SELECT version, description, played_time, updated_at, data FROM saved_games "
                       "WHERE player_id = ?1 AND name = ?2");
  find.Bind(1, playerId).Bind(2, name);
  if (find.Step() != SQLITE_ROW) return std::nullopt;
  SavedGameRecord game;
  game.name = name;
  game.version = find.Int(0);
  game.description = find.Text(1);
  game.playedTimeSeconds = find.Int(2);
  game.updatedAtUnix = find.Int(3);
  game.data = find.Blob(4);
  return game;
}

std::optional<bool> SqliteStorage::HasRoomForName(int64_t playerId, int maxNames) {
  SqliteStatement count(db_, "SELECT COUNT(*) FROM saved_games WHERE player_id = ?1");
  count.Bind(1, playerId);
  if (count.Step() != SQLITE_ROW) return std::nullopt;
  return count.Int(0) < maxNames;
}

std::optional<CommitOutcome> SqliteStorage::OpenSavedGame(int64_t playerId, const std::string& name,
                                                          const SavedGameQuota& quota, int64_t nowUnix) {
  // A game that exists opens on the reader: only a new one needs a write.
  if (std::optional<SavedGameRecord> existing = ReadSavedGame(playerId, name)) {
    CommitOutcome outcome;
    outcome.current = std::move(*existing);
    return outcome;
  }
  return Write<CommitOutcome>([&]() -> std::optional<CommitOutcome> {
    CommitOutcome outcome;
    if (auto game = LoadSavedGame(db_, playerId, name)) {
      outcome.current = *game;
      return outcome;
    }
    const std::optional<bool> room = HasRoomForName(playerId, quota.maxNames);
    if (!room) return std::nullopt;
    if (!*room) {
      outcome.result = CommitOutcome::Result::OverNameQuota;
      return outcome;
    }
    SqliteStatement insert(
        db_,
        "INSERT OR IGNORE INTO saved_games(player_id, name, version, description, played_time, data, "
        "updated_at) VALUES(?1, ?2, 0, '', 0, x'', ?3)");
    if (!insert.Bind(1, playerId).Bind(2, name).Bind(3, nowUnix).Run()) return std::nullopt;
    auto game = LoadSavedGame(db_, playerId, name);
    if (!game) return std::nullopt;
    outcome.current = *game;
    return outcome;
  });
}

std::optional<SavedGameRecord> SqliteStorage::ReadSavedGame(int64_t playerId, const std::string& name) {
  std::lock_guard lock(readMutex_);
  return LoadSavedGame(reader_, playerId, name);
}

bool SqliteStorage::ArchiveVersion(int64_t playerId, const SavedGameRecord& version, const char* reason, int maxKept,
                                   int64_t nowUnix) {
  SqliteStatement archive(db_,
                          "INSERT INTO saved_game_archive(player_id, name, version, description, played_time, data, "
                          "reason, archived_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  // The archive keeps the newest maxKept losing versions of the name (ids grow
  // with each insert), so conflicts cannot fill the disk.
  SqliteStatement prune(db_,
                        "DELETE FROM saved_game_archive WHERE player_id = ?1 AND name = ?2 AND id NOT IN "
                        "(SELECT id FROM saved_game_archive WHERE player_id = ?1 AND name = ?2 ORDER BY id DESC "
                        "LIMIT ?3)");
  return archive.Bind(1, playerId)
             .Bind(2, version.name)
             .Bind(3, version.version)
             .Bind(4, version.description)
             .Bind(5, version.playedTimeSeconds)
             .BindBlob(6, version.data)
             .Bind(7, std::string_view(reason))
             .Bind(8, nowUnix)
             .Run() &&
         prune.Bind(1, playerId).Bind(2, version.name).Bind(3, int64_t{std::max(0, maxKept)}).Run();
}

std::optional<CommitOutcome> SqliteStorage::CommitSavedGame(int64_t playerId, const std::string& name,
                                                            int64_t baseVersion, const std::string& description,
                                                            int64_t playedTimeSeconds, const std::string& data,
                                                            const SavedGameQuota& quota, int64_t nowUnix,
                                                            bool replacesDamaged) {
  return Write<CommitOutcome>([&]() -> std::optional<CommitOutcome> {
    const std::optional<SavedGameRecord> existing = LoadSavedGame(db_, playerId, name);
    CommitOutcome outcome;
    if (!existing) {
      const std::optional<bool> room = HasRoomForName(playerId, quota.maxNames);
      if (!room) return std::nullopt;
      if (!*room) {
        outcome.result = CommitOutcome::Result::OverNameQuota;
        return outcome;
      }
    }
    SavedGameRecord stored = existing.value_or(SavedGameRecord{name, 0, "", 0, 0, ""});
    SavedGameRecord incoming{name, stored.version + 1, description, playedTimeSeconds, nowUnix, data};
    if (baseVersion > stored.version) {
      outcome.result = CommitOutcome::Result::BadBaseVersion;
      outcome.current = stored;
      return outcome;
    }
    if (baseVersion < stored.version) {
      // Another device committed since this one opened. Keep the version that was
      // played longer; the other one goes to the archive, so no progress is dropped
      // without a trace and it can be brought back by hand.
      if (playedTimeSeconds > stored.playedTimeSeconds) {
        outcome.result = CommitOutcome::Result::WrittenOverStored;
        if (!ArchiveVersion(playerId, stored, "replaced-by-longer-play", quota.maxArchivedVersions, nowUnix))
          return std::nullopt;
      } else {
        outcome.result = CommitOutcome::Result::KeptStored;
        SavedGameRecord refused = incoming;
        refused.version = baseVersion;
        if (!ArchiveVersion(playerId, refused, "shorter-play-than-stored", quota.maxArchivedVersions, nowUnix))
          return std::nullopt;
        outcome.current = stored;
        return outcome;
      }
    }
    // A copy its owner could not read is kept in the archive, never dropped.
    if (replacesDamaged && outcome.result == CommitOutcome::Result::Written && stored.version > 0 &&
        !ArchiveVersion(playerId, stored, "damaged-replaced-by-local", quota.maxArchivedVersions, nowUnix))
      return std::nullopt;
    SqliteStatement write(
        db_,
        "INSERT INTO saved_games(player_id, name, version, description, played_time, data, updated_at) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(player_id, name) DO UPDATE SET "
        "version = excluded.version, description = excluded.description, "
        "played_time = excluded.played_time, data = excluded.data, updated_at = excluded.updated_at");
    write.Bind(1, playerId)
        .Bind(2, name)
        .Bind(3, incoming.version)
        .Bind(4, description)
        .Bind(5, playedTimeSeconds)
        .BindBlob(6, data)
        .Bind(7, nowUnix);
    if (!write.Run()) return std::nullopt;
    outcome.current = incoming;
    return outcome;
  });
}

std::optional<int64_t> SqliteStorage::ArchivedVersionCount(int64_t playerId, const std::string& name) {
  std::lock_guard lock(readMutex_);
  SqliteStatement count(reader_, "SELECT COUNT(*) FROM saved_game_archive WHERE player_id = ?1 AND name = ?2");
  count.Bind(1, playerId).Bind(2, name);
  if (count.Step() != SQLITE_ROW) return std::nullopt;
  return count.Int(0);
}

std::optional<AchievementRecord> SqliteStorage::UpdateAchievement(int64_t playerId, const std::string& id,
                                                                  AchievementChange change, int64_t steps,
                                                                  int64_t nowUnix) {
  return Write<AchievementRecord>([&]() -> std::optional<AchievementRecord> {
    AchievementRecord record;
    record.id = id;
    SqliteStatement find(db_, "SELECT state, steps FROM achievements WHERE player_id = ?1 AND achievement_id = ?2");
    find.Bind(1, playerId).Bind(2, id);
    const int found = find.Step();
    if (found == SQLITE_ROW) {
      record.state = static_cast<AchievementRecord::State>(find.Int(0));
      record.steps = find.Int(1);
    } else if (found != SQLITE_DONE) {
      return std::nullopt;
    }
    ApplyAchievementChange(record, change, steps);
    if (record.changed) {
      SqliteStatement write(db_,
                            "INSERT INTO achievements(player_id, achievement_id, state, steps, updated_at) "
                            "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(player_id, achievement_id) DO UPDATE SET "
                            "state = excluded.state, steps = excluded.steps, updated_at = excluded.updated_at");
      write.Bind(1, playerId)
          .Bind(2, id)
          .Bind(3, static_cast<int64_t>(record.state))
          .Bind(4, record.steps)
          .Bind(5, nowUnix);
      if (!write.Run()) return std::nullopt;
    }
    return record;
  });
}

std::optional<std::vector<AchievementRecord>> SqliteStorage::Achievements(int64_t playerId) {
  std::lock_guard lock(readMutex_);
  SqliteStatement list(reader_,
                       "SELECT achievement_id, state, steps FROM achievements WHERE player_id = ?1 "
                       "ORDER BY achievement_id");
  list.Bind(1, playerId);
  std::vector<AchievementRecord> records;
  int code = SQLITE_ROW;
  while ((code = list.Step()) == SQLITE_ROW) {
    records.push_back({list.Text(0), static_cast<AchievementRecord::State>(list.Int(1)), list.Int(2), false});
  }
  if (code != SQLITE_DONE) return std::nullopt;
  return records;
}

}  // namespace services
