// Round decisions of the master client.
#include "rules/RoundRules.h"

#include <algorithm>

namespace RoundRules {

float RoundSecondsLeft(bool isArms, float roundDuration, float elapsed) {
  return isArms ? kArmsRaceRoundSeconds : roundDuration - elapsed;
}

float PostRoundSecondsLeft(float elapsed) { return kPostRoundSeconds - elapsed; }

bool NextRoundDue(float postRoundSecondsLeft) { return postRoundSecondsLeft < 1.0f; }

bool IsTimeOut(float roundSecondsLeft, float netTimeSeconds, float referenceTime) {
  return roundSecondsLeft < 1.0f && netTimeSeconds > 0.0f && referenceTime > 0.0f;
}

RoundStatus TimeOutStatus(bool teamMode, int teamAScore, int teamBScore) {
  if (!teamMode || teamAScore == teamBScore) return RoundStatus::Decided;
  return teamAScore > teamBScore ? RoundStatus::TeamOneWon : RoundStatus::TeamTwoWon;
}

bool KillLimitReached(float secondsIntoRound, int topKills, int killLimit) {
  // A room without a kill limit (read as -1) is decided by time alone; a limit
  // of 0 or less would otherwise end it at the first change after the grace.
  if (killLimit <= 0) return false;
  return secondsIntoRound > kKillLimitGraceSeconds && topKills >= killLimit;
}

std::optional<RoundStatus> TeamArmsRaceResult(const std::vector<int>& teamAKills, const std::vector<int>& teamBKills,
                                              int armsRaceNumber) {
  const auto reached = [armsRaceNumber](int kills) { return kills >= armsRaceNumber; };
  if (std::any_of(teamAKills.begin(), teamAKills.end(), reached)) return RoundStatus::TeamOneWon;
  if (std::any_of(teamBKills.begin(), teamBKills.end(), reached)) return RoundStatus::TeamTwoWon;
  return std::nullopt;
}

}  // namespace RoundRules
