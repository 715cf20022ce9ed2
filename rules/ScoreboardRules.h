// ScoreboardRules: the scoreboard's decisions and texts as pure functions of the
// roster and the room, so they can be tested by tables: which team buttons are
// usable, the row texts, the room summary, and the title cursor.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ScoreboardRules {
  // Whether a player in localTeam (0 none) may join wantedTeam (1 or 2): only the
  // smaller team, or either team when they are level and the player has none, and
  // never while a respawn countdown runs (respawnTime is -1 when none runs).
  static bool CanJoinTeam(int wantedTeam, int localTeam, int respawnTime, int teamACount, int teamBCount);
  // Free-for-all: joining is for a player without a team and no countdown.
  static bool CanJoinFight(int localTeam, int respawnTime);
  static bool CanSpectate(int localTeam, int respawnTime);

  // "" for a member whose health is present and above 0, else "*".
  static std::string DeadMark(std::optional<int> playerHP);
  static std::string PingText(int ping);

  // "RPG ONLY", "SNIPER ONLY", "PISTOL ONLY", "ARMS RACE" or "NORMAL".
  static std::string RestrictionText(bool rpgOnly, bool sniperOnly, bool pistolOnly, bool arms);
  // Upper case: name - members/max - mode - restriction.
  static std::string RoomSummary(const std::string& roomName, int members, int maxMembers, const std::string& gameMode,
                                 const std::string& restriction);
  static std::string TeamHeader(const std::string& teamName, int score, bool arms);
  static std::string FreeForAllGoal(int killLimit, bool arms);

  // The title cursor after a step of `which` over `ownedCount` owned titles:
  // -1 (no title) sits between the last title and the first.
  static int StepTitle(int titleNr, int which, int ownedCount);

  // The politician number one step forward or back, wrapping over `count`.
  static int StepPolitician(int politician, int which, int count);
  // A politician whose lock entry is 2 is locked until the character unlock.
  static bool IsPoliticianLocked(int politician, const std::vector<int>& charInfo, bool charUnlocked);

  static std::string Upper(std::string text);
};
