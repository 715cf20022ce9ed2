// Scoreboard decisions and texts.
#include "rules/ScoreboardRules.h"

#include <algorithm>
#include <cctype>

bool ScoreboardRules::CanJoinTeam(int wantedTeam, int localTeam, int respawnTime, int teamACount, int teamBCount) {
  if (localTeam == wantedTeam || respawnTime != -1) return false;
  const int wanted = wantedTeam == 1 ? teamACount : teamBCount;
  const int other = wantedTeam == 1 ? teamBCount : teamACount;
  return wanted < other || (localTeam == 0 && wanted == other);
}

bool ScoreboardRules::CanJoinFight(int localTeam, int respawnTime) { return localTeam == 0 && respawnTime == -1; }

bool ScoreboardRules::CanSpectate(int localTeam, int respawnTime) { return localTeam != 0 && respawnTime == -1; }

std::string ScoreboardRules::DeadMark(std::optional<int> playerHP) {
  return playerHP.has_value() && *playerHP > 0 ? "" : "*";
}

std::string ScoreboardRules::PingText(int ping) { return Upper("Ping: " + std::to_string(ping)); }

std::string ScoreboardRules::RestrictionText(bool rpgOnly, bool sniperOnly, bool pistolOnly, bool arms) {
  if (rpgOnly) return "RPG ONLY";
  if (sniperOnly) return "SNIPER ONLY";
  if (pistolOnly) return "PISTOL ONLY";
  if (arms) return "ARMS RACE";
  return "NORMAL";
}

std::string ScoreboardRules::RoomSummary(const std::string& roomName, int members, int maxMembers,
                                         const std::string& gameMode, const std::string& restriction) {
  return Upper(roomName + " - " + std::to_string(members) + "/" + std::to_string(maxMembers) + " - " + gameMode +
               " - " + restriction);
}

std::string ScoreboardRules::TeamHeader(const std::string& teamName, int score, bool arms) {
  if (arms) return "\n" + teamName;
  return Upper(teamName + " Score: " + std::to_string(score));
}

std::string ScoreboardRules::FreeForAllGoal(int killLimit, bool arms) {
  if (arms) return "FIRST KILL WITH MELEE WEAPON WINS GAME";
  return Upper("Player who first reaches " + std::to_string(killLimit) + " kills wins");
}

int ScoreboardRules::StepTitle(int titleNr, int which, int ownedCount) {
  if (ownedCount <= 0) return -1;
  int next = titleNr + which;
  if (next == ownedCount) next = -1;
  if (next < -1) next = ownedCount - 1;
  return std::clamp(next, -1, ownedCount - 1);
}

int ScoreboardRules::StepPolitician(int politician, int which, int count) {
  if (count <= 0) return 0;
  return ((politician + which) % count + count) % count;
}

bool ScoreboardRules::IsPoliticianLocked(int politician, const std::vector<int>& charInfo, bool charUnlocked) {
  if (politician < 0 || politician >= static_cast<int>(charInfo.size())) return false;
  return charInfo[static_cast<size_t>(politician)] == 2 && !charUnlocked;
}

std::string ScoreboardRules::Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}
