// BotPlayer: makes the headless player a bot. When a map has loaded it builds the
// map's NavMesh; each soldier the match controller spawns for the local player
// gets an FPSControllerDriver and a BotPilot; it marks the local member as a bot
// ("Bot") and, when the room asks for it ("BotsLeaveWhenFull"), leaves the room
// once it is full of people. The team and the politician are chosen by the
// headless player through the match controller, as a person chooses them.
// Lives on the persistent headless player object; frame thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "bots/BotFightMemory.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "rules/BotDifficulty.h"
#include "rules/MatchView.h"

class BotPilot;
class NavMesh;
class PlayerNetwork;
namespace net {
class NetClient;
}

class BotPlayer : public engine::Component {
 public:
  BotDifficulty difficulty = BotDifficulty::Normal;
  bool leaveWhenFull = false;  // a room this bot creates asks bots to leave when it fills
  bool leftForPeople = false;  // the bot left the room to make a place
  BotFightMemory memory;       // the fights of every life, for the weapon it buys

  BotPlayer();
  ~BotPlayer() override;
  void Awake() override;
  void Update() override;

  const NavMesh* navMesh() const { return navMesh_.get(); }

 private:
  void BuildNavMesh();
  void Pilot(PlayerNetwork& soldier);
  void CheckSeat();
  void ReportTraffic(const net::NetClient& client);

  MatchViewHandle rc_;
  engine::Handle<PlayerNetwork> piloted_;
  std::unique_ptr<NavMesh> navMesh_;
  bool navFailed_ = false;
  bool marked_ = false;
  float nextSeatCheckAt_ = 0.0f;
  float trafficSince_ = -1.0f;
  uint64_t bytesInAtStart_ = 0;
  uint64_t bytesOutAtStart_ = 0;
};
