// BotPlayer: the map's mesh, a pilot per soldier, and the seat in a full room.
#include "bots/BotPlayer.h"

#include <chrono>
#include <cstdio>

#include "bots/BotInputRelay.h"
#include "bots/BotKeys.h"
#include "bots/BotPilot.h"
#include "bots/BotSeat.h"
#include "bots/NavMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "net/client/NetClient.h"
#include "net/client/NetPlayer.h"
#include "net/client/NetRoom.h"
#include "player/FPSController.h"
#include "player/FPSControllerDriver.h"
#include "player/PlayerNetwork.h"

BotPlayer::BotPlayer() = default;
BotPlayer::~BotPlayer() = default;

void BotPlayer::Awake() {
  // A new map needs its own mesh.
  engine().scenes().AddLoadedListener(this, [this](const engine::SceneInfo&) {
    navMesh_.reset();
    navFailed_ = false;
    rc_ = nullptr;
    piloted_ = nullptr;
  });
}

void BotPlayer::Update() {
  if (!rc_) {
    rc_ = MatchViewHandle::Find(engine());
    if (!rc_) return;
    // Made now, after the touch controls and before any soldier (see BotInputRelay.h).
    engine().CreateObject("BotInputRelay")->AddComponent<BotInputRelay>();
  }
  if (!rc_->isSetUp()) return;
  if (!navMesh_ && !navFailed_) BuildNavMesh();
  CheckSeat();
  engine::GameObject* object = rc_->localSoldier();
  PlayerNetwork* soldier = object != nullptr ? object->GetComponent<PlayerNetwork>() : nullptr;
  if (soldier != nullptr && soldier != piloted_.Get()) Pilot(*soldier);
}

void BotPlayer::BuildNavMesh() {
  const auto start = std::chrono::steady_clock::now();
  const NavGeometry geometry = NavGeometryFromScene(engine());
  std::string error;
  navMesh_ = NavMesh::Build(geometry, error);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!navMesh_) {
    navFailed_ = true;
    engine::Log::Error("bot: no navigation mesh for this map: " + error + "; the bot stands still");
    return;
  }
  char line[160];
  std::snprintf(line, sizeof line, "bot: navigation mesh of %d polygons and %zu ladder links built in %.0f ms",
                navMesh_->polygonCount(), geometry.links.size(), ms);
  engine::Log::Info(line);
}

void BotPlayer::Pilot(PlayerNetwork& soldier) {
  piloted_ = &soldier;
  // The driver first: it clears the stick each frame, the pilot writes after it.
  auto* driver = soldier.gameObject().AddComponent<FPSControllerDriver>();
  // The soldier's own start may not have run yet: its controller is taken from the object.
  driver->soldier = soldier.gameObject().GetComponent<FPSController>();
  driver->orderTimeSeconds = 20.0f;
  auto* pilot = soldier.gameObject().AddComponent<BotPilot>();
  pilot->rc = rc_;
  pilot->driver = driver;
  pilot->navMesh = navMesh_.get();
  pilot->skill = SkillOf(difficulty);
  pilot->memory = &memory;
}

void BotPlayer::CheckSeat() {
  net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr || client->currentRoom() == nullptr || client->localPlayer() == nullptr) return;
  net::NetRoom& room = *client->currentRoom();
  if (!marked_) {
    marked_ = true;
    net::PropertyTable mark;
    mark.Set(keys::kBot, true);
    client->localPlayer()->SetCustomProperties(mark);
    if (leaveWhenFull && client->isMasterClient() && !room.customProperties().GetBool(keys::kBotsLeaveWhenFull)) {
      net::PropertyTable ask;
      ask.Set(keys::kBotsLeaveWhenFull, true);
      room.SetCustomProperties(ask);
    }
  }
  ReportTraffic(*client);
  if (time().time() < nextSeatCheckAt_ || leftForPeople) return;
  nextSeatCheckAt_ = time().time() + 1.0f;
  std::vector<RoomMember> members;
  for (const net::NetPlayer* member : client->playerList()) {
    members.push_back({member->actorNumber(), member->customProperties().GetBool(keys::kBot).value_or(false)});
  }
  const bool asks = room.customProperties().GetBool(keys::kBotsLeaveWhenFull).value_or(false);
  if (BotShouldLeave(asks, room.maxPlayers(), members, client->localPlayer()->actorNumber())) {
    leftForPeople = true;
    std::printf("[%s] leaves: the room is full and people are playing\n", client->nickname().c_str());
    std::fflush(stdout);
    engine().RequestStop();  // the headless run leaves the room on its way out
  }
}

// What the room costs this client on the wire, every half minute.
void BotPlayer::ReportTraffic(const net::NetClient& client) {
  constexpr float kTrafficSeconds = 30.0f;
  const float now = time().time();
  if (trafficSince_ < 0.0f) {
    trafficSince_ = now;
    bytesInAtStart_ = client.bytesReceived();
    bytesOutAtStart_ = client.bytesSent();
    return;
  }
  const float seconds = now - trafficSince_;
  if (seconds < kTrafficSeconds) return;
  char line[160];
  std::snprintf(line, sizeof line, "bot: downstream %.0f bytes/s, upstream %.0f bytes/s over %.0f s",
                static_cast<double>(client.bytesReceived() - bytesInAtStart_) / seconds,
                static_cast<double>(client.bytesSent() - bytesOutAtStart_) / seconds, seconds);
  engine::Log::Info(line);
  trafficSince_ = -1.0f;
}
