// The measures of a plausible hit.
#include "rules/HitChecks.h"

#include <algorithm>
#include <cmath>

HitChecks::Step HitChecks::ClampStep(const engine::Vector3& from, double fromTime, const engine::Vector3& to,
                                     double toTime) {
  const float elapsed = static_cast<float>(std::fabs(toTime - fromTime));
  const float groundReach = kMaxGroundSpeed * elapsed + kStepLeeway;
  const float verticalReach = kMaxVerticalSpeed * elapsed + kStepLeeway;
  Step step{to, false};
  const float dx = to.x - from.x;
  const float dz = to.z - from.z;
  const float ground = std::sqrt(dx * dx + dz * dz);
  if (ground > groundReach) {
    const float keep = groundReach / ground;
    step.pos.x = from.x + dx * keep;
    step.pos.z = from.z + dz * keep;
    step.clamped = true;
  }
  const float dy = to.y - from.y;
  if (std::fabs(dy) > verticalReach) {
    step.pos.y = from.y + std::copysign(verticalReach, dy);
    step.clamped = true;
  }
  // A position that is no number at all stays where the soldier was.
  if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.z)) step = {from, true};
  return step;
}

bool HitChecks::FireBudget::Spend(double stamp, float fireInterval, int pellets) {
  if (!std::isfinite(stamp)) return false;
  if (stamp > last_) {
    if (std::isfinite(last_)) owed_ = std::max(0.0, owed_ - (stamp - last_));
    last_ = stamp;
  }
  const double cost = static_cast<double>(std::max(0.0f, fireInterval)) / std::max(1, pellets);
  // Rounding of the interval a pellet stands for must not refuse the last pellet of a burst.
  if (owed_ + cost > kBurstSeconds + fireInterval + 1e-6) return false;
  owed_ += cost;
  return true;
}
