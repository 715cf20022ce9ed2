// MatchBot: the headless player. It connects to the room server, joins or
// creates the room, loads the room's map, wires the match into it, chooses a
// team once the match controller is up, and prints what it sees: kill-feed
// lines, the round clock, status changes, its spawns with the weapon it holds,
// and the weapon index it sees on every other soldier. Told to shoot, it aims
// at the nearest enemy soldier in sight and fires, through the same virtual
// input the touch controls write. Told to report its sight, it prints ten times a
// second where the nearest enemy in sight appears in the window: the eyes of a
// scripted session that plays the window with the mouse and keyboard. In a game
// the lobby took into its room (joins false) it only prints what it sees.
#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "lobby/RoomSettings.h"
#include "net/client/NetCallbacks.h"

class PlayerNetwork;
class RoomController;
namespace net {
class NetClient;
}

class MatchBot : public engine::Component, public net::NetCallbacks {
 public:
  std::string serverAddress;  // host:port, named in failure messages
  std::string region;         // asked of the server; empty: the server's own
  std::string roomName;
  RoomSettings settings;
  bool spectate = false;     // chooses spectating instead of a team
  bool shoot = false;        // aims at and shoots the nearest enemy soldier in sight
  bool choosesTeam = true;   // false: another component chooses (the menu player)
  bool reportSight = false;  // prints "sight:" lines (own position, clip, the enemy's window pixel)
  bool joins = true;         // false: the lobby joins the room and wires the map; this only reports
  int exitCode = 0;          // non-zero after a failure that ended the run

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void OnConnectedToMaster() override;
  void OnConnectionFailed(const std::string& reason) override;
  void OnDisconnected(const std::string& reason) override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(int code, const std::string& message) override;
  void OnJoinRoomFailed(int code, const std::string& message) override;

 private:
  void Print(const std::string& line) const;
  void Fail(const std::string& line);
  void ChooseTeam();
  void ReportMatch();
  void ReportWeapons();
  void PrintScores();
  void FollowASoldier();
  void ShootAtEnemies();
  void ReportSight();
  PlayerNetwork* NearestVisibleEnemy() const;

  net::NetClient* client_ = nullptr;
  engine::Handle<RoomController> rc_;
  bool teamChosen_ = false;
  int lastStatus_ = -1;
  int lastClockSecond_ = -1;
  int feedSeen_ = 0;
  bool hadSoldier_ = false;
  size_t soldiersSeen_ = 0;
  double nextSightReport_ = 0.0;   // game time of the next "sight:" line
  std::map<int, int> weaponSeen_;  // actor number -> weapon index last printed for that soldier
};
