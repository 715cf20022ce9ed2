// BotPilot: plays one soldier as a bot. It sits on the local soldier (after its
// FPSControllerDriver) and every frame reads what a player would see — soldiers
// in sight by ray casts, the ammunition and health counters — runs the state
// machine (BotBrain), and answers only through the virtual input the touch
// controls write in GameSettings: stick, look, fire, aim, reload, jump, weapon
// slot and refill. Walking follows paths of the map's NavMesh through the
// driver, ladders included; a bot that stops moving jumps and plans again.
//
// One pilot per process (the virtual input is process-wide). Frame thread only.
#pragma once

#include <string>
#include <vector>

#include "bots/BotFightMemory.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "rules/BotDifficulty.h"
#include "rules/BotState.h"
#include "rules/MatchView.h"

class FPSControllerDriver;
class NavMesh;
class PlayerNetwork;

class BotPilot : public engine::Component {
 public:
  MatchViewHandle rc;  // the match the soldier plays in
  engine::Handle<FPSControllerDriver> driver;
  const NavMesh* navMesh = nullptr;  // owned by the bot player, lives as long as the map
  BotSkill skill;
  BotFightMemory* memory = nullptr;  // the bot player's, written at each sighting; may be none

  BotState state() const { return state_; }
  int targetId() const { return targetId_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Sight {
    PlayerNetwork* target = nullptr;
    engine::Vector3 aimPoint{0.0f};
  };

  Sight LookAround(PlayerNetwork& self) const;
  void Act(PlayerNetwork& self, const Sight& sight);
  void RememberFight(const PlayerNetwork& self, const Sight& sight) const;
  void HoldWeaponForFight(PlayerNetwork& self, const Sight& sight) const;
  void Fight(PlayerNetwork& self, const Sight& sight);
  void TurnTowards(PlayerNetwork& self, const engine::Vector3& point, const engine::Vector2& errorDegrees);
  bool FriendInLineOfFire(PlayerNetwork& self) const;
  void Navigate(PlayerNetwork& self);
  bool GoTo(const engine::Vector3& goal);
  engine::Vector3 RoamGoal() const;
  engine::Vector3 AwayFrom(const engine::Vector3& danger) const;
  bool NearestAmmoSpot(engine::Vector3& spot) const;
  void ReleaseInput();

  BotState state_ = BotState::Roam;
  int targetId_ = -1;
  float targetSince_ = 0.0f;
  float lastSeenAt_ = -1000.0f;
  engine::Vector3 lastSeenPoint_{0.0f};
  engine::Vector2 missDirection_{1.0f, 0.0f};
  engine::Vector2 tremble_{0.0f};
  float nextTrembleAt_ = 0.0f;
  float strafe_ = 1.0f;
  float nextStrafeAt_ = 0.0f;

  bool hasGoal_ = false;
  engine::Vector3 goal_{0.0f};
  float goalSetAt_ = 0.0f;
  engine::Vector3 lastProgressPoint_{0.0f};
  float lastProgressAt_ = 0.0f;
  int stuckCount_ = 0;

  float refillSince_ = -1.0f;
  int refillReserve_ = 0;
  bool refillGivenUp_ = false;
  float nextReportAt_ = 0.0f;
};
