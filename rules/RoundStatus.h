// The round status that every client follows from the room's "GameStatus", as a
// type, with its conversions to and from the integer the room carries.
#pragma once

#include <optional>

enum class RoundStatus {
  Running = 0,     // a round is being played
  TeamOneWon = 1,  // over: team 1 won (team deathmatch or team arms race)
  TeamTwoWon = 2,  // over: team 2 won
  Decided = 3,     // over without a winning team: a draw, or any free-for-all end
};

// "running", "team 1 won", "team 2 won", "decided".
const char* ToString(RoundStatus status);

// The value written to "GameStatus".
constexpr int ToWire(RoundStatus status) { return static_cast<int>(status); }
// A "GameStatus" value as a status; none for a value outside 0..3.
std::optional<RoundStatus> RoundStatusFromWire(int value);

// True for the three statuses of the post-round phase.
constexpr bool IsRoundOver(RoundStatus status) { return status != RoundStatus::Running; }
// The team that won with this status: 1, 2, or 0 when no team won.
constexpr int WinningTeamOf(RoundStatus status) {
  return status == RoundStatus::TeamOneWon ? 1 : status == RoundStatus::TeamTwoWon ? 2 : 0;
}
