// Networked soldier: hits, the master's health and kill bookkeeping, deaths,
// falls, the hit sound and taunts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "net/client/NetClient.h"
#include "net/client/NetPlayer.h"
#include "net/client/NetRoom.h"
#include "net/client/NetView.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "player/SoldierAnimation.h"
#include "profile/GameController.h"
#include "rules/DamageRules.h"
#include "rules/GameMode.h"
#include "rules/HitChecks.h"
#include "rules/HitDirection.h"
#include "rules/MatchKeys.h"
#include "rules/MatchView.h"
#include "weapons/FPSWeapon.h"
#include "weapons/HitBox.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/Rocket.h"

namespace {
constexpr float kHitSlowDown = 0.5f;
constexpr float kTalkDelaySeconds = 0.3f;
constexpr int64_t kDropLogIntervalMicroseconds = 1'000'000;
// How far the streamed position may run ahead of the one movement allows before
// the shooter's hits stop counting.
constexpr float kJumpTolerance = 4.0f;
// A hit of the weapon held before a switch may arrive this long after the
// switch was streamed: the last shots of the old weapon, resent over a lossy link.
constexpr double kSwitchGraceSeconds = 0.5;
// A soldier stands on the map when the map lies under him: a ray from a little
// above his feet finds ground within this depth.
constexpr float kGroundProbeStart = 1.0f;
constexpr float kGroundProbeDepth = 200.0f;
// Heights over the root at which a shooter's eye and his target's body may be:
// crouched or standing, feet to head.
constexpr float kEyeHeights[] = {0.9f, 1.6f};
constexpr float kTargetHeights[] = {0.3f, 1.0f, 1.7f};

MatchView* MatchOf(const PlayerNetwork& soldier) { return MatchView::Of(soldier.engine()); }

PlayerNetwork* SoldierOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<PlayerNetwork>() : nullptr;
}

// The rockets of one member in flight: networked copies at the root of the scene.
std::vector<Rocket*> RocketsOf(const engine::Engine& engine, int ownerActor) {
  std::vector<Rocket*> rockets;
  for (engine::GameObject* object : engine.RootObjects()) {
    auto* rocket = object->GetComponent<Rocket>();
    const auto* view = object->GetComponent<net::NetView>();
    if (rocket != nullptr && view != nullptr && view->ownerActorNr() == ownerActor) rockets.push_back(rocket);
  }
  return rockets;
}

int LocalActor(const engine::Engine& engine) {
  const net::NetClient* client = net::NetClient::Of(engine);
  const net::NetPlayer* local = client != nullptr ? client->localPlayer() : nullptr;
  return local != nullptr ? local->actorNumber() : 0;
}

bool IsMaster(const engine::Engine& engine) {
  const net::NetClient* client = net::NetClient::Of(engine);
  return client != nullptr && client->isMasterClient();
}

std::string FormatUnits(float distance) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", distance);
  return text;
}
}  // namespace

int PlayerNetwork::GetDMG(int weaponIndex, int bodyPart) const {
  std::vector<DamageRules::WeaponDamage> catalogue;
  if (playerWeapons) {
    for (const WeaponSetPtr& record : playerWeapons->totalWeapons) {
      catalogue.push_back({record->fireType, record->headDamage, record->torsoDamage, record->limbsDamage});
    }
  }
  return DamageRules::HitDamage(catalogue, weaponIndex, bodyPart);
}

void PlayerNetwork::SetupBoxes(const std::vector<engine::Handle<engine::Collider>>& tmpBoxes, int bp) {
  for (const auto& box : tmpBoxes) {
    if (!box) continue;
    box->SetIsTrigger(true);
    auto* zone = box->gameObject().AddComponent<HitBox>();
    zone->AssignVariables(&gameObject(), static_cast<HitBox::BodyPart>(bp));
    hitZoneEvents_.push_back(
        zone->hit.Subscribe([this](const std::array<int32_t, 3>& values) { ApplyDamage(values); }));
    box->gameObject().tag = "Body";
  }
}

void PlayerNetwork::ApplyDamage(const std::array<int32_t, 3>& values) {
  if (playerKilled) return;
  MatchView* match = MatchOf(*this);
  const int localTeam = match != nullptr ? match->localTeam() : GameSettings::ourTeam;
  const std::string mode = match != nullptr ? match->gameMode() : GameSettings::currentGameMode;
  if (DamageRules::BlocksFriendlyFire(playerTeam, localTeam, isMine(), mode)) return;
  net::NetView* view = gameObject().GetComponent<net::NetView>();
  if (view == nullptr) return;
  view->RPC(keys::kDamageRemote, net::CallTarget::All, std::vector<int32_t>(values.begin(), values.end()),
            static_cast<int32_t>(LocalActor(engine())));
  // The shooter sees its hit at once; the kill marker follows the master's kill call.
  if (!isMine() && match != nullptr && values[1] != DamageRules::kFallBodyPart) {
    match->ShowHitMarker(values[1] == static_cast<int32_t>(HitBox::BodyPart::Head) ? HitMarker::Head : HitMarker::Body);
  }
}

void PlayerNetwork::OnDamageRemote(const std::vector<int32_t>& rawValues, int32_t killerID,
                                   const net::MessageInfo& info) {
  // The room server stamps the sender; a killer argument that names anyone else is forged.
  if (killerID != info.senderActor || rawValues.size() != 3) {
    if (IsMaster(engine())) LogDropOnce(info.senderActor, "its killerID or its values do not match the sender");
    return;
  }
  const std::array<int32_t, 3> values{rawValues[0], rawValues[1], rawValues[2]};
  MatchView* match = MatchOf(*this);
  if (isMine()) {
    if (match != nullptr) match->ShowHitFrom(HitDirectionFromWire(values[2]));
    if (fpsController) fpsController->fallSlowDown = kHitSlowDown;
    PlayHitSound();
  } else {
    if (soldierAnimation) soldierAnimation->DoHitMovement();
    PlayHitSound();  // heard from the victim's body, by its distance and side
  }
  if (playerKilled) return;
  if (killerID == LocalActor(engine())) {
    const PlayerNetwork* ours = match != nullptr ? SoldierOf(match->localSoldier()) : nullptr;
    const PlayerWeapons* own = ours != nullptr ? ours->playerWeapons.Get() : nullptr;
    lastWeaponName = own != nullptr && own->currentSelectedWeapon ? own->currentSelectedWeapon->weaponName : "";
    lastBodyPart = values[1];
  }
  if (!IsMaster(engine()) || !MasterAcceptsHit(values, info.senderActor, info.timestamp)) return;
  ApplyHitOnMaster(values, killerID);
}

bool PlayerNetwork::MasterAcceptsHit(const std::array<int32_t, 3>& values, int senderActor, double stamp) {
  const MatchView* match = MatchOf(*this);
  bool senderAlive = false;
  PlayerNetwork* shooter = nullptr;  // the sender's living soldier, as this client holds it
  // The latest death of the sender's soldier that this client still holds.
  double senderKilledAt = -std::numeric_limits<double>::infinity();
  if (match != nullptr) {
    std::vector<PlayerNetwork*> soldiers{SoldierOf(match->localSoldier())};
    for (engine::GameObject* object : match->remoteSoldiers()) soldiers.push_back(SoldierOf(object));
    for (PlayerNetwork* soldier : soldiers) {
      if (soldier == nullptr || soldier->playerID() != senderActor) continue;
      if (!soldier->playerKilled) {
        senderAlive = true;
        shooter = soldier;
      }
      if (soldier->playerKilled) senderKilledAt = std::max(senderKilledAt, soldier->killedAt_);
    }
  }
  const bool rocket = values[0] == Rocket::kLauncherIndex;
  const double rocketDeadline = senderAlive ? std::numeric_limits<double>::infinity() : senderKilledAt;
  const bool rocketInFlight = rocket && HasRocketLaunchedAlive(senderActor, rocketDeadline);
  const int catalogueSize = playerWeapons ? static_cast<int>(playerWeapons->totalWeapons.size()) : 0;
  std::string why = DamageRules::WhyImplausible(senderAlive, !senderAlive && rocketInFlight, values[0], catalogueSize,
                                                senderActor == playerID());
  // The master's own shots and the raw amounts a member reports on himself (falls) need no more.
  if (why.empty() && senderActor != LocalActor(engine()) && values[0] >= 0) {
    if (rocket) {
      // A blast belongs to a rocket: one of the sender's, in flight here.
      if (!rocketInFlight) why = "a rocket hit with no rocket of the sender in flight";
    } else if (shooter != nullptr) {
      why = WhyImpossibleShot(*shooter, values[0], stamp);
    }
  }
  if (why.empty()) return true;
  LogDropOnce(senderActor, why);
  return false;
}

// Where this soldier stood from `since` on, as this client knows it: the stream
// of a copy, the trail of our own soldier, and where it stands now.
std::vector<engine::Vector3> PlayerNetwork::PositionsSince(double since) const {
  std::vector<engine::Vector3> positions{transform().position()};
  const StateBuffer& states = isMine() ? ownTrail_ : m_BufferedState;
  for (int i = 0; i < states.count; ++i) {
    if (states.states[static_cast<size_t>(i)].timestamp < since) break;
    positions.push_back(states.states[static_cast<size_t>(i)].pos);
  }
  // The oldest state before the window still stood there while it began.
  if (states.count > 0) positions.push_back(*states.Sample(since));
  return positions;
}

// Why a shot the sender reports on this soldier cannot have happened, or empty:
// the weapon is the one his soldier holds, he stands on the map where his stream
// says, his target was within the weapon's reach at some moment of the lag
// window, his hits come no faster than the weapon fires, and the target was in
// sight through the map at some moment of the window.
std::string PlayerNetwork::WhyImpossibleShot(PlayerNetwork& shooter, int weaponIndex, double stamp) const {
  const WeaponSet& record = *playerWeapons->totalWeapons[static_cast<size_t>(weaponIndex)];
  const net::NetClient* client = net::NetClient::Of(engine());
  const double now = client != nullptr ? client->time() : stamp;
  if (shooter.m_BufferedState.count == 0) return "no streamed state of the shooter yet";
  const bool heldNow = weaponIndex == shooter.currentWeaponIndex;
  const bool heldJustBefore = weaponIndex == shooter.heldBefore_ && now - shooter.heldSwitchedAt_ < kSwitchGraceSeconds;
  if (!heldNow && !heldJustBefore) {
    return "weapon " + std::to_string(weaponIndex) + " is not the one the shooter holds (" +
           std::to_string(shooter.currentWeaponIndex) + ")";
  }
  // A stamp from the future would drain the fire budget early: no hit is younger than now.
  const double shotAt = std::min(stamp, now);
  const engine::Vector3 kept = shooter.m_BufferedState.states[0].pos;
  if (engine::math::Distance(kept, shooter.playerPos) > kJumpTolerance) {
    return "the shooter's streamed position (" + FormatUnits(shooter.playerPos.x) + ", " +
           FormatUnits(shooter.playerPos.y) + ", " + FormatUnits(shooter.playerPos.z) + ") is beyond his movement";
  }
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(engine());
  const std::vector<engine::Vector3> from = shooter.PositionsSince(shotAt - HitChecks::kLagWindowSeconds);
  const auto onMap = [&physics](const engine::Vector3& p) {
    return physics
        .Raycast(p + engine::Vector3(0.0f, kGroundProbeStart, 0.0f), {0.0f, -1.0f, 0.0f}, kGroundProbeDepth,
                 engine::LayerMask::kDefaultRaycastLayers, engine::QueryTriggers::Ignore)
        .has_value();
  };
  if (!onMap(shooter.playerPos)) return "the shooter stands outside the map";
  const std::vector<engine::Vector3> to = PositionsSince(shotAt - HitChecks::kLagWindowSeconds);
  const float reach = HitChecks::ReachWithLag(record.range);
  float nearest = std::numeric_limits<float>::infinity();
  for (const engine::Vector3& eyeRoot : from) {
    for (const engine::Vector3& target : to) nearest = std::min(nearest, engine::math::Distance(eyeRoot, target));
  }
  if (nearest > reach) {
    return "the target is " + FormatUnits(nearest) + " units away, out of the weapon's reach of " +
           FormatUnits(record.range);
  }
  // The budget comes before the rays: a flood of hits costs the master no more
  // rays than the weapon's fire rate lets through.
  if (!shooter.fireBudget_.Spend(shotAt, record.fireRate, HitChecks::PelletsPerShot(record.fireType))) {
    return "more hits than weapon " + std::to_string(weaponIndex) + " fires";
  }
  bool inSight = false;
  for (const engine::Vector3& eyeRoot : from) {
    for (const engine::Vector3& target : to) {
      if (inSight || engine::math::Distance(eyeRoot, target) > reach) continue;
      for (const float eyeHeight : kEyeHeights) {
        for (const float targetHeight : kTargetHeights) {
          const engine::Vector3 eye = eyeRoot + engine::Vector3(0.0f, eyeHeight, 0.0f);
          const engine::Vector3 ray = target + engine::Vector3(0.0f, targetHeight, 0.0f) - eye;
          const float length = engine::math::Magnitude(ray);
          if (length < 1e-3f || !physics.Raycast(eye, ray, length, engine::LayerMask::kDefaultRaycastLayers,
                                                 engine::QueryTriggers::Ignore)) {
            inSight = true;
          }
        }
      }
    }
  }
  if (!inSight) return "the map's colliders stand between the shooter and the target";
  return {};
}

// The rockets in flight carry their owner's death from the moment it is known
// here, so a rocket outlives the soldier that launched it; one created later
// is compared with the death of the soldier, while this client still holds him.
bool PlayerNetwork::HasRocketLaunchedAlive(int ownerActor, double ownerKilledAt) const {
  for (const Rocket* rocket : RocketsOf(engine(), ownerActor)) {
    const double killedAt = std::isinf(rocket->ownerKilledAt) ? ownerKilledAt : rocket->ownerKilledAt;
    if (rocket->LaunchedBefore(killedAt)) return true;
  }
  return false;
}

void PlayerNetwork::LogDropOnce(int senderActor, const std::string& reason) {
  const int64_t now = time().timeMicroseconds();
  for (auto& [actor, last] : lastDropLog_) {
    if (actor != senderActor) continue;
    if (now - last < kDropLogIntervalMicroseconds) return;
    last = now;
    engine::Log::Warning("DamageRemote from actor " + std::to_string(senderActor) + " dropped: " + reason);
    return;
  }
  lastDropLog_.emplace_back(senderActor, now);
  engine::Log::Warning("DamageRemote from actor " + std::to_string(senderActor) + " dropped: " + reason);
}

void PlayerNetwork::ApplyHitOnMaster(const std::array<int32_t, 3>& values, int killerID) {
  net::NetPlayer* victim = owner();
  if (victim == nullptr) return;
  const int oldHealth = victim->customProperties().GetInt(keys::kPlayerHP).value_or(100);
  const int health = oldHealth - GetDMG(values[0], values[1]);
  victim->SetCustomProperties({{keys::kPlayerHP, health}});
  if (health > 0) return;
  if (net::NetView* view = gameObject().GetComponent<net::NetView>()) {
    view->RPC(keys::kKillPlayer, net::CallTarget::All, static_cast<int32_t>(killerID));
  }
  playerKilled = true;  // hits still on their way are ignored here
}

void PlayerNetwork::OnKillPlayer(int32_t killerID, const net::MessageInfo& info) {
  playerKilled = true;
  killedAt_ = info.timestamp;
  for (Rocket* rocket : RocketsOf(engine(), playerID())) {
    if (std::isinf(rocket->ownerKilledAt)) rocket->ownerKilledAt = info.timestamp;
  }
  TakeArmsRaceStepAndTaunt(killerID);
  if (isMine()) DieLocally(killerID);
  if (IsMaster(engine())) CreditKillOnMaster(killerID);
  if (killerID == LocalActor(engine())) {
    ReportOwnKill();
    if (!isMine()) {
      if (MatchView* match = MatchOf(*this)) match->ShowHitMarker(HitMarker::Kill);
    }
  }
  if (soldierAnimation) soldierAnimation->PlayKillAnimation();
}

void PlayerNetwork::TakeArmsRaceStepAndTaunt(int killerID) {
  MatchView* match = MatchOf(*this);
  PlayerNetwork* ourSoldier = match != nullptr ? SoldierOf(match->localSoldier()) : nullptr;
  if (ourSoldier == nullptr) return;
  PlayerNetwork& ours = *ourSoldier;
  if (killerID == ours.playerID()) {
    ours.PlayTalk();
    if (match->isArmsRace()) {
      match->StepArmsRace();
      if (ours.playerWeapons) ours.playerWeapons->SwitchWeaponArmsRace();
    }
    return;
  }
  for (engine::GameObject* object : match->remoteSoldiers()) {
    PlayerNetwork* other = SoldierOf(object);
    if (other != nullptr && other->playerID() == killerID) return other->PlayTalk();
  }
}

void PlayerNetwork::DieLocally(int killerID) {
  if (thirdPersonModel) thirdPersonModel->SetActive(true);
  if (firstPersonView) firstPersonView->SetActive(false);
  if (localMouseLook) localMouseLook->SetEnabled(false);
  if (PlayerWeapons* weapons = playerWeapons.Get()) {
    weapons->SetEnabled(false);
    weapons->isFiring = false;
  }
  GameController::Instance().FirstDeathAchievement();
  if (MatchView* match = MatchOf(*this)) match->OnLocalSoldierKilled(killerID);
}

void PlayerNetwork::CreditKillOnMaster(int killerID) {
  net::NetPlayer* victim = owner();
  if (victim == nullptr || victim->hasLeft()) return;
  victim->SetCustomProperties({{keys::kDeaths, victim->customProperties().GetInt(keys::kDeaths).value_or(0) + 1}});
  if (killerID == victim->actorNumber()) return;  // no kill for dying by one's own hand
  net::NetClient* client = net::NetClient::Of(engine());
  net::NetPlayer* killer = client != nullptr ? client->FindPlayer(killerID) : nullptr;
  if (killer == nullptr) return;
  killer->SetCustomProperties({{keys::kKills, killer->customProperties().GetInt(keys::kKills).value_or(0) + 1}});
  const MatchView* match = MatchOf(*this);
  net::NetRoom* room = client->currentRoom();
  if (match == nullptr || !GameMode::IsTeamMode(match->gameMode()) || room == nullptr) return;
  const int team = killer->customProperties().GetInt(keys::kTeam).value_or(0);
  const char* key = team == 1 ? keys::kTeamAScore : team == 2 ? keys::kTeamBScore : nullptr;
  if (key == nullptr) return;
  room->SetCustomProperties({{key, room->customProperties().GetInt(key).value_or(0) + 1}});
}

void PlayerNetwork::ReportOwnKill() {
  MatchView* match = MatchOf(*this);
  if (match == nullptr) return;
  const net::NetPlayer* victim = owner();
  const DamageRules::KillLine line = DamageRules::KillLineFor(
      lastWeaponName, lastBodyPart, victim != nullptr ? victim->nickname() : gameObject().name, Team());
  match->CreditOwnKill(line.victimName, line.weaponText, line.victimTeam, lastBodyPart);
}

void PlayerNetwork::FallingDamageAlert(float fallDistance) {
  // The movement controller slows the soldier, tilts the view and reports the damage here.
  if (fpsController && fpsController->applyDamage) return fpsController->FallingDamageAlert(fallDistance);
  engine::Log::Info("Ouch! Fell " + FormatUnits(fallDistance) + " units!");
  ApplyDamage({-static_cast<int32_t>(fallDistance), DamageRules::kFallBodyPart, DamageRules::kFallDirection});
}

void PlayerNetwork::PlayHitSound() {
  engine::AudioSource* source = playerAudio.Get();
  if (source == nullptr) return;
  source->Stop();
  if (source->clip != hitSound) source->clip = hitSound;
  source->Play();
}

void PlayerNetwork::PlayTalk() {
  engine::Random& random = engine::Random::Global();
  if (random.Range(0, 2) == 0 || talkingSounds.empty() || !talkAudio) return;
  talkAudio->Stop();
  talkAudio->clip = talkingSounds[static_cast<size_t>(random.Range(0, static_cast<int>(talkingSounds.size())))];
  talkAudio->PlayDelayed(kTalkDelaySeconds);
}
