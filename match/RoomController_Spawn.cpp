// Teams, spawning and respawn of the local player. The choice of a spawn point
// is SpawnChoice's; this file gives it the scene's points and the physics test.
#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "rules/GameSettings.h"
#include "rules/KillFeed.h"
#include "rules/MatchCash.h"
#include "rules/MatchKeys.h"
#include "rules/SpawnChoice.h"

namespace {
constexpr float kSpawnClearRadius = 50.0f;
}

void RoomController::PrepareRespawn(int team, bool wasSwitched, int politician) {
  if (wasSwitched) {
    CloseMenus();
  } else {
    ourSoldierDied.Raise();
  }
  if (team < 0) {
    LookAtKiller(-team);
  } else {
    DestroyOurSoldier();
    ParkWelcomeCamera();
    if (net::NetPlayer* local = LocalPlayer()) {
      local->SetCustomProperties({{keys::kTeam, team},
                                  {keys::kPlayerHP, -1},
                                  {keys::kPolitic, politician},
                                  {keys::kTitleNr, GameController::Instance().titleNr}});
    }
  }
  if (round_.currentGameStatus == RoundStatus::Running) StartRoutine("Respawn", RespawnCountdown());
  if (wasSwitched) JoinedTeam(team);
}

void RoomController::LookAtKiller(int killerActor) {
  engine::Transform* target = nullptr;
  for (auto it = otherPlayers.rbegin(); it != otherPlayers.rend();) {
    if (!*it) {
      it = decltype(it)(otherPlayers.erase(std::next(it).base()));
      continue;
    }
    if ((*it)->playerID() == killerActor) target = (*it)->SoundTransform();
    ++it;
  }
  if (ourPlayer) {
    if (welcomeCamera) welcomeCamera->transform().SetPosition(ourPlayer->transform().position());
    if (target == nullptr) target = ourPlayer->SoundTransform();
  }
  if (!welcomeCamera) return;
  welcomeCamera->SetActive(true);
  if (cameraMouseLook) cameraMouseLook->AssignTarget(target);
}

void RoomController::JoinedTeam(int team) {
  if (net::NetView* view = netView()) {
    view->RPC(keys::kPostActivityRemote, net::CallTarget::All, std::string(), KillFeed::JoinedTeamText(LocalName()),
              KillFeed::TeamName(team), static_cast<int32_t>(0), static_cast<int32_t>(team));
  }
}

engine::Routine RoomController::RespawnCountdown() {
  round_.currentRespawnTime = waitBeforeRespawn_;
  while (true) {
    if (round_.currentRespawnTime < 2) {
      net::NetPlayer* local = LocalPlayer();
      SpawnPlayer(local != nullptr ? local->customProperties().GetInt(keys::kTeam).value_or(0) : 0, false);
      co_return;
    }
    --round_.currentRespawnTime;
    co_await engine::Seconds(1.0);
  }
}

void RoomController::SpawnPlayer(int team, bool resetweapon) {
  DestroyOurSoldier();
  if (team != 1 && team != 2) {
    ParkWelcomeCamera();
    if (cameraMouseLook) cameraMouseLook->AssignTarget(nullptr);
    team = 0;
  } else {
    CreateOurSoldier(team, resetweapon);
  }
  net::NetPlayer* local = LocalPlayer();
  if (local != nullptr && local->customProperties().GetInt(keys::kTeam) != team) {
    local->SetCustomProperties({{keys::kTeam, team}});
  }
  round_.currentRespawnTime = -1;
}

void RoomController::CreateOurSoldier(int team, bool resetweapon) {
  engine::GameObject* point = FindSpawnPointWithNoPlayer(team, resetweapon);
  net::NetPlayer* local = LocalPlayer();
  const int politic = local != nullptr ? local->customProperties().GetInt(keys::kPolitic).value_or(-1) : -1;
  if (politic >= 0 && politic < static_cast<int>(playerPrefabOptions.size())) {
    playerPrefab = playerPrefabOptions[static_cast<size_t>(politic)];
  }
  if (point == nullptr || client() == nullptr) return;
  engine::GameObject* soldier =
      client()->Instantiate(playerPrefab, point->transform().position(), point->transform().rotation());
  ourPlayer = soldier != nullptr ? soldier->GetComponent<PlayerNetwork>() : nullptr;

  std::optional<int> chosenPrimary;
  if (resetweapon) {
    const int primary = isRpgOnly ? 3 : isSniperOnly ? 2 : isArms ? selectedPrimary : 0;
    if (ourPlayer) ourPlayer->SetPrimaryWeapon(primary);
    chosenPrimary = primary;
    GameController& profile = GameController::Instance();
    if (profile.badLuckProtection > 4) {
      hud_.totalCash = MatchCash::Earn(hud_.totalCash, MatchCash::kBadLuckBonus);
      if (!badLuckPrefab.empty()) ShowPopup(badLuckPrefab);
      profile.badLuckProtection = 0;
    }
  } else if (isArms) {
    if (ourPlayer) ourPlayer->SetPrimaryWeapon(selectedPrimary);
    chosenPrimary = selectedPrimary;
  }
  ourSoldierSpawned.Raise(chosenPrimary);
  if (welcomeCamera) welcomeCamera->SetActive(false);
  StartRoutine("PurchaseTimer", PurchaseTimer());
}

engine::Routine RoomController::PurchaseTimer() {
  round_.timeToPurchase = (isRpgOnly || isSniperOnly || isPistolOnly || isArms) ? 0 : 15;
  while (round_.timeToPurchase > 0) {
    co_await engine::Seconds(1.0);
    --round_.timeToPurchase;
  }
}

bool RoomController::IsSpawnPointOccupied(const engine::GameObject& point, int team) const {
  for (engine::Collider* collider :
       engine::PhysicsWorld::Of(engine()).OverlapSphere(point.transform().position(), kSpawnClearRadius)) {
    if (!collider->CompareTag("Body")) continue;
    // In free-for-all every soldier's body occupies a point; in team mode only an enemy's.
    if (!IsTeamMode()) return true;
    const PlayerNetwork* soldier = collider->gameObject().GetComponentInParent<PlayerNetwork>();
    if (soldier != nullptr && soldier->Team() != team) return true;
  }
  return false;
}

engine::GameObject* RoomController::FindSpawnPointWithNoPlayer(int team, bool isRandom) {
  using Point = engine::Handle<engine::GameObject>;
  engine::Random& random = engine::Random::Global();
  const std::optional<Point> chosen = SpawnChoice::Choose<Point>(
      team == 1 ? teamASpawnPoints : teamBSpawnPoints, teamASpawnPoints, teamBSpawnPoints, IsTeamMode(), isRandom,
      [&random](int min, int max) { return random.Range(min, max); },
      [this, team](const Point& point) { return !point || IsSpawnPointOccupied(*point, team); });
  return chosen ? chosen->Get() : nullptr;
}

void RoomController::ShuffleList(std::vector<engine::Handle<engine::GameObject>>& list) {
  // A new generator for every shuffle, seeded from the game's random source.
  engine::Random source(engine::Random::Global().NextUInt());
  SpawnChoice::Shuffle(list, [&source](int min, int max) { return source.Range(min, max); });
}
