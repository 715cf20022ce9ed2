// LobbyTour: the game's lobby in a real window, with a room server and three
// other players' rooms on the in-process loopback network, pressed through with
// the mouse as a player would (the same input queue the window feeds), writing
// a picture of each window on the way into a match.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "net/client/NetClient.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"

namespace engine {
class Renderer;
}
class ConnectMenu;

class LobbyTour {
 public:
  explicit LobbyTour(std::filesystem::path outFolder);
  ~LobbyTour();

  // 0 when every picture was written and the tour reached the match.
  int Run();

 private:
  bool Open();
  void OpenOtherRooms();
  void Step();
  void RunFor(double seconds);
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  bool Click(const std::string& widget);
  void ClickAt(float x, float y);
  void TypeName(const std::string& name);
  bool Shot(const std::string& fileName);
  bool TourTheWindows(ConnectMenu& menu);
  bool OpenTheChest(ConnectMenu& menu);
  bool CreateTheRoom();

  std::filesystem::path outFolder_;
  engine::ManualClock clock_;
  net::LoopbackNetwork network_;
  std::unique_ptr<net::ServerTransport> serverTransport_;
  std::unique_ptr<net::RoomServer> server_;
  std::vector<std::unique_ptr<net::NetClient>> others_;
  std::unique_ptr<engine::Engine> game_;
  engine::Renderer* renderer_ = nullptr;
  int failures_ = 0;
};
