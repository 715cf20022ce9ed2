// Headless player: lobby steps, then watching the match.
#include "MatchBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ClientOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "lobby/MatchSceneWiring.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "rules/FireType.h"
#include "rules/GameSettings.h"
#include "rules/MatchKeys.h"
#include "rules/TargetChoice.h"
#include "rules/WeaponCatalogue.h"
#include "scenery/MatchTemplates.h"
#include "ui/RoomUI.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {
constexpr const char* kAppVersion = "vantorqV1m";
constexpr float kSpectatorDistance = 7.0f;     // from the followed soldier
constexpr float kSpectatorYawDegrees = 25.0f;  // off the line, so the followed soldier hides nobody
constexpr float kChestHeight = 1.25f;          // where the headless player aims on a soldier
constexpr float kShootRange = 150.0f;          // units
constexpr float kOnTargetDegrees = 1.0f;       // the trigger is held while the view is this close
constexpr double kSightReportSeconds = 0.1;

std::string Where(const engine::Vector3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}
}  // namespace

void MatchBot::Awake() {
  client_ = net::NetClient::Of(engine());
  engine().DontDestroyOnLoad(&gameObject());
  if (!joins) return;  // the lobby's connection and its match: only read
  if (client_ != nullptr) client_->AddCallbackTarget(this);
  engine().scenes().AddLoadedListener(this, [this](const engine::SceneInfo& scene) {
    if (scene.buildIndex <= 0) return;
    rc_ = WireMatchScene(engine(), kMatchControllerTemplate, kBuySpotTemplate);
    if (!rc_) Fail("the map scene " + scene.name + " could not be wired");
  });
}

void MatchBot::OnDestroy() {
  if (client_ != nullptr && joins) client_->RemoveCallbackTarget(this);
}

void MatchBot::Start() {
  if (!joins) return;
  if (client_ == nullptr || !client_->ConnectToRegion(region, kAppVersion)) {
    Fail("cannot reach the room server at " + serverAddress + " (the address does not resolve)");
  }
}

void MatchBot::OnConnectedToMaster() {
  Print("connected; joining room " + roomName);
  client_->JoinOrCreateRoom(roomName, settings.ToRoomOptions());
}

void MatchBot::OnJoinedRoom() {
  // No room message is handled until the match controller exists: it resumes the queue.
  client_->SetMessageQueueRunning(false);
  const net::PropertyTable& props = client_->currentRoom()->customProperties();
  const std::string map = props.GetString(keys::kMapName).value_or(settings.mapName);
  // The kind as the room holds it, which is what every member plays.
  const char* kind = props.GetBool(keys::kIsArms).value_or(false)       ? "arms-race"
                     : props.GetBool(keys::kRpgOnly).value_or(false)    ? "rpg-only"
                     : props.GetBool(keys::kSniperOnly).value_or(false) ? "sniper-only"
                     : props.GetBool(keys::kPistolOnly).value_or(false) ? "pistol-only"
                                                                        : "standard";
  Print("joined room " + roomName + " as actor " + std::to_string(client_->localPlayer()->actorNumber()) + " (" + kind +
        " room); loading " + map);
  if (!engine().scenes().LoadScene(map)) Fail("unknown map " + map);
}

void MatchBot::OnConnectionFailed(const std::string& reason) {
  // The client library says "does not answer" or "timed out" when nothing came
  // back; any other reason is the refusal the server sent.
  const bool noAnswer =
      reason.find("does not answer") != std::string::npos || reason.find("timed out") != std::string::npos;
  if (noAnswer) {
    Fail("no room server answers at " + serverAddress + "; start one with: " + kServerCommandHint);
  } else {
    Fail("the room server at " + serverAddress + " refused the connection: " + reason);
  }
}

void MatchBot::OnDisconnected(const std::string& reason) { Fail("disconnected: " + reason); }
void MatchBot::OnCreateRoomFailed(int code, const std::string& message) {
  Fail("Unable to create: " + message + " (" + std::to_string(code) + ")");
}
void MatchBot::OnJoinRoomFailed(int code, const std::string& message) {
  Fail("Unable join new room: " + message + " (" + std::to_string(code) + ")");
}

void MatchBot::Update() {
  if (!joins && !rc_) {
    // Each match the lobby joins is read from its start.
    rc_ = engine().FindObjectOfType<RoomController>();
    if (rc_) {
      feedSeen_ = 0;
      lastStatus_ = lastClockSecond_ = -1;
      hadSoldier_ = false;
      soldiersSeen_ = 0;
      weaponSeen_.clear();
    }
  }
  if (!rc_ || !rc_->doneSetup || client_ == nullptr) return;
  if (!teamChosen_ && choosesTeam) ChooseTeam();
  if (spectate) FollowASoldier();
  ReportMatch();
  if (reportSight) ReportSight();
}

// The touch controls rewrite the look input in their frame update; the headless
// player's aim goes in after them, before the look step reads it.
void MatchBot::LateUpdate() {
  if (shoot && rc_ && rc_->doneSetup) ShootAtEnemies();
}

void MatchBot::ChooseTeam() {
  teamChosen_ = true;
  const int actor = client_->localPlayer() != nullptr ? client_->localPlayer()->actorNumber() : 1;
  const int team = spectate ? 0 : !rc_->IsTeamMode() ? 1 : (actor % 2 == 1 ? 1 : 2);
  // Any politician but the locked one (index 1).
  const int politicians[] = {0, 2, 3};
  const int politician = politicians[engine::Random::Global().Range(0, 3)];
  GameController::Instance().politicianNr = politician;
  Print("chooses team " + std::to_string(team) + " as politician " + std::to_string(politician));
  rc_->PrepareRespawn(team, true, spectate ? -1 : politician);
}

// A spectator follows the first soldier there is, once a second one is there
// too, looking past the first at the nearer of the others.
void MatchBot::FollowASoldier() {
  RoomController& rc = *rc_;
  if (!rc.welcomeCamera || !rc.welcomeCamera->activeSelf()) return;
  auto* look = rc.welcomeCamera->GetComponent<FPSMouseLook>();
  if (look == nullptr || look->target) return;
  std::vector<PlayerNetwork*> soldiers;
  for (const auto& soldier : rc.otherPlayers) {
    if (soldier && !soldier->playerKilled) soldiers.push_back(soldier.Get());
  }
  if (soldiers.size() < 2) return;
  const engine::Vector3 first = soldiers[0]->transform().position();
  engine::Vector3 other = soldiers[1]->transform().position();
  for (const PlayerNetwork* soldier : soldiers) {
    const engine::Vector3 p = soldier->transform().position();
    if (soldier != soldiers[0] && engine::math::Distance(p, first) < engine::math::Distance(other, first)) other = p;
  }
  look->distance = kSpectatorDistance;
  look->AssignTarget(soldiers[0]->SoundTransform());
  const engine::Vector3 past = other - first;
  look->rotationX = std::atan2(past.x, past.z) * engine::math::kRad2Deg + kSpectatorYawDegrees;
}

// The bots' own target choice with the headless player's reach: every direction
// (it turns to its target) out to the shooting range.
PlayerNetwork* MatchBot::NearestVisibleEnemy() const {
  const RoomController& rc = *rc_;
  const engine::Transform& view = rc.ourPlayer->playerWeapons->playerCamera->transform();
  const engine::Vector3 eye = view.position();
  std::vector<TargetCandidate> candidates;
  std::vector<PlayerNetwork*> soldiers;
  for (const auto& handle : rc.otherPlayers) {
    PlayerNetwork* soldier = handle.Get();
    if (soldier == nullptr) continue;
    candidates.push_back({soldier->playerID(), soldier->playerTeam,
                          soldier->transform().position() + engine::Vector3(0.0f, kChestHeight, 0.0f),
                          !soldier->playerKilled});
    soldiers.push_back(soldier);
  }
  BotSkill reach;
  reach.sightRange = kShootRange;
  reach.fieldOfViewDegrees = 360.0f;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(engine());
  const int chosen =
      ChooseTarget(eye, view.forward(), rc.currentGameMode, rc.ourTeam, candidates, reach, [&](size_t i) {
        const engine::Vector3 to = candidates[i].aimPoint - eye;
        const auto hit = physics.Raycast(eye, to, engine::math::Magnitude(to) + 1.0f,
                                         engine::LayerMask::kDefaultRaycastLayers, engine::QueryTriggers::Collide);
        return hit && hit->collider->gameObject().GetComponentInParent<PlayerNetwork>() == soldiers[i];
      });
  return chosen >= 0 ? soldiers[static_cast<size_t>(chosen)] : nullptr;
}

// Turns the look towards the nearest enemy in sight, aims and holds the trigger
// while the view is on him.
void MatchBot::ShootAtEnemies() {
  const RoomController& rc = *rc_;
  GameSettings::lookDirection = {0.0f, 0.0f};
  PlayerNetwork* self = rc.ourPlayer.Get();
  if (self == nullptr || self->playerKilled || !self->playerWeapons || !self->playerWeapons->playerCamera ||
      !self->localMouseLook || !self->cameraMouseLook) {
    GameSettings::mobileFiring = false;
    return;
  }
  PlayerNetwork* enemy = NearestVisibleEnemy();
  if (enemy == nullptr) {
    GameSettings::mobileFiring = false;
    return;
  }
  const engine::Vector3 eye = self->playerWeapons->playerCamera->transform().position();
  const engine::Vector3 to = enemy->transform().position() + engine::Vector3(0.0f, kChestHeight, 0.0f) - eye;
  const float yaw = std::atan2(to.x, to.z) * engine::math::kRad2Deg;
  const float pitch = std::atan2(to.y, std::hypot(to.x, to.z)) * engine::math::kRad2Deg;
  FPSMouseLook& body = *self->localMouseLook;
  FPSMouseLook& eyes = *self->cameraMouseLook;
  const float bodyYaw = engine::math::EulerAngles(body.originalRotation).y + body.rotationX;
  const float yawError = engine::math::DeltaAngle(bodyYaw, yaw);
  const float pitchError = pitch - eyes.rotationY;
  GameSettings::lookDirection = {yawError / std::max(body.sensitivityX, 0.01f),
                                 pitchError / std::max(eyes.sensitivityY, 0.01f)};
  const WeaponSet* held = self->playerWeapons->CurrentWeaponSet();
  if (held != nullptr && held->aimType != AimType::None && !self->playerWeapons->isAimed) {
    GameSettings::mobileAiming = true;  // aimed shots go exactly along the view
  }
  const bool onTarget = std::abs(yawError) < kOnTargetDegrees && std::abs(pitchError) < kOnTargetDegrees;
  // Only machine guns fire while the trigger is held: every other weapon needs a
  // fresh press for each shot, so the trigger is released every other frame.
  const bool automatic = held == nullptr || held->fireType == FireType::MachineGun;
  GameSettings::mobileFiring = onTarget && (automatic || !GameSettings::mobileFiring);
}

void MatchBot::ReportMatch() {
  const RoomController& rc = *rc_;
  for (; feedSeen_ < rc.hud().actionReportsPosted; ++feedSeen_) {
    const int back = rc.hud().actionReportsPosted - feedSeen_;
    if (back > static_cast<int>(rc.hud().actionReports.size())) continue;  // already expired
    const ActionReport& line = rc.hud().actionReports[rc.hud().actionReports.size() - static_cast<size_t>(back)];
    Print("feed: " + line.leftText + line.middleText + (line.rightText.empty() ? "" : " " + line.rightText));
  }
  const int status = ToWire(rc.round().currentGameStatus);
  if (status != lastStatus_) {
    const std::string winner = rc.round().winningPlayer != nullptr ? rc.round().winningPlayer->nickname() : "none";
    Print("status " + std::to_string(lastStatus_) + " -> " + std::to_string(status) + " (team scores " +
          std::to_string(rc.round().teamAScore) + ":" + std::to_string(rc.round().teamBScore) + ", winner " + winner +
          ")");
    lastStatus_ = status;
    if (rc.round().currentGameStatus != RoundStatus::Running) PrintScores();
    lastClockSecond_ = -1;  // the clock catches up with the new phase at the next physics step
    return;
  }
  const int second = static_cast<int>(std::ceil(rc.round().currentRoundTime));
  if (lastClockSecond_ >= 0 && second != lastClockSecond_ && second % 5 == 0) {
    Print(rc.round().currentGameStatus == RoundStatus::Running ? "clock " + rc.round().roundTimeString
                                                               : "next round in " + std::to_string(second) + " s");
  }
  lastClockSecond_ = second;
  const bool hasSoldier = static_cast<bool>(rc.ourPlayer);
  if (hasSoldier && !hadSoldier_) {
    Print("spawned at " + Where(rc.ourPlayer->transform().position()));
    weaponSeen_.erase(client_->localPlayer()->actorNumber());
  }
  hadSoldier_ = hasSoldier;
  ReportWeapons();
  if (rc.otherPlayers.size() != soldiersSeen_) {
    soldiersSeen_ = rc.otherPlayers.size();
    std::string seen;
    for (const auto& soldier : rc.otherPlayers) {
      if (soldier) seen += " " + Where(soldier->transform().position());
    }
    Print("sees " + std::to_string(soldiersSeen_) + " other soldier(s):" + seen);
  }
}

// The weapon index of every soldier, once it is known and whenever it changes:
// the own one as equipped, the others' as their stream made this client equip it.
void MatchBot::ReportWeapons() {
  const RoomController& rc = *rc_;
  auto report = [this](const PlayerNetwork& soldier, int index, const std::string& whose) {
    const auto seen = weaponSeen_.find(soldier.playerID());
    if (index < 0 || (seen != weaponSeen_.end() && seen->second == index)) return;
    weaponSeen_[soldier.playerID()] = index;
    const WeaponEntry* entry = WeaponCatalogue::Shipped().At(index);
    Print(whose + " weapon " + std::to_string(index) + " (" + (entry != nullptr ? entry->name : "?") + ")");
  };
  if (rc.ourPlayer && rc.ourPlayer->playerWeapons) {
    report(*rc.ourPlayer, rc.ourPlayer->playerWeapons->globalWeaponIndex, "holds");
  }
  for (const auto& soldier : rc.otherPlayers) {
    if (!soldier) continue;
    const net::NetPlayer* owner = soldier->owner();
    report(*soldier, soldier->previousWeaponIndex, "sees " + (owner != nullptr ? owner->nickname() : "?") + " with");
  }
}

// Every member's kills and deaths as this client reads them, by actor number.
// "sight: at (x, y, z) yaw Y pitch P clip C / R [marker N]; enemy NAME at X,Y px D m" with X,Y
// the window pixel (from the top left) of the nearest enemy's chest in the open and
// in the window, or "no enemy in sight". Pitch is in degrees, up positive; "marker N"
// while the crosshair shows a hit marker, the Nth of the match.
void MatchBot::ReportSight() {
  const double now = engine().time().timeAsDouble();
  if (now < nextSightReport_) return;
  nextSightReport_ = now + kSightReportSeconds;
  const RoomController& rc = *rc_;
  PlayerNetwork* self = rc.ourPlayer.Get();
  if (self == nullptr || self->playerKilled || !self->playerWeapons || !self->playerWeapons->playerCamera ||
      !self->playerWeapons->mainPlayerCamera || !self->localMouseLook) {
    return;
  }
  const FPSMouseLook& body = *self->localMouseLook;
  const float yaw = engine::math::EulerAngles(body.originalRotation).y + body.rotationX;
  std::string line = "sight: at " + Where(self->transform().position()) + " yaw " + std::to_string(std::lround(yaw));
  if (self->cameraMouseLook) line += " pitch " + std::to_string(std::lround(self->cameraMouseLook->rotationY));
  if (const FPSWeapon* weapon = self->playerWeapons->currentSelectedWeapon.Get(); weapon && weapon->wSettings) {
    line += " clip " + std::to_string(weapon->wSettings->bulletsPerClip) + " / " +
            std::to_string(weapon->wSettings->reserveBullets);
  }
  // The hit marker while the crosshair shows it, with the count of markers shown so far.
  if (const RoomUI* ui = engine().FindObjectOfType<RoomUI>();
      ui != nullptr && ui->hitMarkerRoot && ui->hitMarkerRoot->activeInHierarchy()) {
    line += " marker " + std::to_string(ui->hitMarkersSeen);
  }
  PlayerNetwork* enemy = NearestVisibleEnemy();
  if (enemy == nullptr) {
    Print(line + "; no enemy in sight");
    return;
  }
  const engine::Camera& camera = *self->playerWeapons->mainPlayerCamera;
  const engine::Vector3 chest = enemy->transform().position() + engine::Vector3(0.0f, kChestHeight, 0.0f);
  const engine::Vector3 pixel = camera.WorldToScreenPoint(chest);
  const engine::Rect window = camera.pixelRect();
  if (pixel.z <= 0.0f || pixel.x < window.x || pixel.x >= window.x + window.width || pixel.y < window.y ||
      pixel.y >= window.y + window.height) {
    Print(line + "; no enemy in sight");  // in the open, but not in the window
    return;
  }
  const float fromTop = window.y + window.height - pixel.y;
  char where[96];
  std::snprintf(where, sizeof where, " at %d,%d px %.1f m", static_cast<int>(std::lround(pixel.x)),
                static_cast<int>(std::lround(fromTop)), engine::math::Distance(camera.transform().position(), chest));
  std::string name = "actor " + std::to_string(enemy->playerID());
  for (const net::NetPlayer* member : client_->playerList()) {
    if (member->actorNumber() == enemy->playerID()) name = member->nickname();
  }
  Print(line + "; enemy " + name + where);
}

void MatchBot::PrintScores() {
  std::string line = "scores:";
  for (const net::NetPlayer* member : client_->playerList()) {
    const net::PropertyTable& props = member->customProperties();
    line += " " + member->nickname() + " " + std::to_string(props.GetInt(keys::kKills).value_or(0)) + "/" +
            std::to_string(props.GetInt(keys::kDeaths).value_or(0));
  }
  Print(line + " (kills/deaths)");
}

void MatchBot::Print(const std::string& line) const {
  const std::string name = client_ != nullptr ? client_->nickname() : "?";
  std::printf("[%s] %s\n", name.c_str(), line.c_str());
  std::fflush(stdout);
}

void MatchBot::Fail(const std::string& line) {
  Print(line);
  engine::Log::Error("vantorq: " + line);
  exitCode = 1;
  engine().RequestStop();
}
