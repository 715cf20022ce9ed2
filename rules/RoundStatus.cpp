// Round status names and the "GameStatus" conversion.
#include "rules/RoundStatus.h"

const char* ToString(RoundStatus status) {
  switch (status) {
    case RoundStatus::Running: return "running";
    case RoundStatus::TeamOneWon: return "team 1 won";
    case RoundStatus::TeamTwoWon: return "team 2 won";
    case RoundStatus::Decided: return "decided";
  }
  return "unknown";
}

std::optional<RoundStatus> RoundStatusFromWire(int value) {
  if (value < 0 || value > 3) return std::nullopt;
  return static_cast<RoundStatus>(value);
}
