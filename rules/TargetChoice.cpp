// TargetChoice: the filters, cheapest first; the ray cast last.
#include "rules/TargetChoice.h"

#include <cmath>

#include "rules/GameMode.h"

using engine::Vector3;
namespace math = engine::math;

bool IsEnemy(std::string_view gameMode, int ourTeam, int theirTeam) {
  if (GameMode::IsTeamMode(gameMode)) return theirTeam != ourTeam && theirTeam != 0;
  return true;
}

bool HoldFire(std::string_view gameMode, int ourTeam, int teamInLine) {
  return GameMode::IsTeamMode(gameMode) && teamInLine != 0 && teamInLine == ourTeam;
}

int ChooseTarget(const Vector3& eye, const Vector3& forward, std::string_view gameMode, int ourTeam,
                 const std::vector<TargetCandidate>& candidates, const BotSkill& skill,
                 const std::function<bool(size_t)>& visible) {
  int best = -1;
  float bestDistance = skill.sightRange;
  const float halfView = skill.fieldOfViewDegrees * 0.5f;
  const Vector3 ahead = math::Normalized(forward);
  for (size_t i = 0; i < candidates.size(); ++i) {
    const TargetCandidate& candidate = candidates[i];
    if (!candidate.alive || !IsEnemy(gameMode, ourTeam, candidate.team)) continue;
    const Vector3 to = candidate.aimPoint - eye;
    const float distance = math::Magnitude(to);
    if (distance > bestDistance || distance < 1e-3f) continue;
    const float cosine = math::Dot(to / distance, ahead);
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * math::kRad2Deg;
    if (angle > halfView) continue;
    if (!visible(i)) continue;
    best = static_cast<int>(i);
    bestDistance = distance;
  }
  return best;
}
