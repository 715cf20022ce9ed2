// The master client's round decisions: when a round times out and with which
// status, when the free-for-all kill limit ends it, which team wins a team arms
// race, and when the post-round phase hands over to the next round. Pure
// functions of the values they take.
#pragma once

#include <optional>
#include <vector>

#include "rules/RoundStatus.h"

namespace RoundRules {

inline constexpr float kPostRoundSeconds = 15.0f;
// The kill limit is not checked in the first seconds of a round.
inline constexpr float kKillLimitGraceSeconds = 15.0f;
// An arms race never times out: its clock stands at this value.
inline constexpr float kArmsRaceRoundSeconds = 1000.0f;

// Seconds left in a running round, e seconds after its start.
float RoundSecondsLeft(bool isArms, float roundDuration, float elapsed);
// Seconds left in the post-round phase, e seconds after the round ended.
float PostRoundSecondsLeft(float elapsed);
// True when the post-round phase is over and the master starts the next round.
bool NextRoundDue(float postRoundSecondsLeft);

// True when a running round has run out of time; a room clock or reference time
// not yet known never times out.
bool IsTimeOut(float roundSecondsLeft, float netTimeSeconds, float referenceTime);
// The status of a time-out: by team score in team mode (equal scores draw),
// always decided in free-for-all (where the top member is the winner).
RoundStatus TimeOutStatus(bool teamMode, int teamAScore, int teamBScore);

// True when the top member's kills end a free-for-all round: at or above the
// limit, and no earlier than the grace seconds into the round. A room without
// a limit (0 or less) never ends this way.
bool KillLimitReached(float secondsIntoRound, int topKills, int killLimit);

// The winning team of a team arms race: team 1 when any of its members has
// reached the arms-race kill count (checked first), else team 2; none while
// nobody has.
std::optional<RoundStatus> TeamArmsRaceResult(const std::vector<int>& teamAKills, const std::vector<int>& teamBKills,
                                              int armsRaceNumber);

}  // namespace RoundRules
