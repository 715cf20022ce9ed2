// HitChecks: the pure measures the master client holds a reported hit against:
// how far a soldier can move between two streamed states, how far a weapon
// reaches once lag is allowed for, and how many hits a weapon's fire rate and
// pellets allow. The match side gathers the positions and the map's answers and
// asks these; every bound leaves room for what honest play over a lagged link
// produces (a shot at full reach, a jump, a hit that arrives after its target
// moved on).
#pragma once

#include <limits>

#include "engine/math/Math.h"
#include "rules/FireType.h"

struct HitChecks {
  // Pellets one shotgun shot throws; every other weapon fires one bullet a shot.
  static constexpr int kShotgunPellets = 7;
  static int PelletsPerShot(FireType type) { return type == FireType::Shotgun ? kShotgunPellets : 1; }

  // The fastest a soldier covers ground (a slide, with a frame's rounding), and
  // the fastest he rises or falls (a long fall near its end).
  static constexpr float kMaxGroundSpeed = 15.0f;
  static constexpr float kMaxVerticalSpeed = 60.0f;
  // A step between two streamed states is allowed this much more, whatever their
  // time apart (stream rounding, two states written in one frame, a push out of
  // a wall by the movement capsule).
  static constexpr float kStepLeeway = 1.0f;

  // The newest streamed position as far as movement allows it from the previous
  // one (a state that arrives late is judged by its time apart all the same): unchanged when reachable, else moved only
  // the reachable distance towards it, on the ground plane and along the vertical apart.
  struct Step {
    engine::Vector3 pos{0.0f};
    bool clamped = false;
  };
  static Step ClampStep(const engine::Vector3& from, double fromTime, const engine::Vector3& to, double toTime);

  // How long after a shot its hit may still be judged against the target's
  // positions: the shooter's playback delay and a lagged link.
  static constexpr double kLagWindowSeconds = 1.0;
  // The farthest a hit of a weapon with this range may be from its target: both
  // soldiers may have moved on while the hit travelled.
  static float ReachWithLag(float range) {
    return range + 2.0f * kMaxGroundSpeed * static_cast<float>(kLagWindowSeconds);
  }

  // The fire budget of one shooter: the firing time his accepted hits stand for,
  // draining at the pace of the hits' own timestamps. A shot costs its weapon's
  // fire interval, shared by its pellets; up to kBurstSeconds more than one shot
  // may be owed at once (a frame that caught up several shots, a switch between
  // two weapons).
  class FireBudget {
   public:
    static constexpr double kBurstSeconds = 0.26;
    // Takes one hit reported at `stamp` from a weapon firing every `fireInterval`
    // seconds with `pellets` pellets a shot; false (nothing taken) when the hits
    // come faster than the weapon fires.
    bool Spend(double stamp, float fireInterval, int pellets);

   private:
    double owed_ = 0.0;
    double last_ = -std::numeric_limits<double>::infinity();
  };
};
