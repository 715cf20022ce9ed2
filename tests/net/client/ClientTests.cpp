// Tests of the client's own behaviour: connection states and failures, the
// message queue across a scene change, and callbacks of components.
#include <gtest/gtest.h>

#include "net/client/NetBehaviour.h"
#include "tests/net/support/LoopbackRoom.h"

namespace net::test {
namespace {

// Pauses the queue when the room is joined, as the lobby does before loading a map.
class PausingLobby : public NetCallbacks {
 public:
  explicit PausingLobby(NetClient& client) : client_(client) {}
  void OnJoinedRoom() override { client_.SetMessageQueueRunning(false); }

 private:
  NetClient& client_;
};

class MatchListener : public NetBehaviour {
 public:
  std::vector<std::string> heard;
  void OnRoomPropertiesChanged(const PropertyTable& changed) override { heard.push_back(changed.Describe()); }
};

int CountSoldiers(TestPeer& peer) {
  int count = 0;
  for (engine::GameObject* root : peer.engine->RootObjects()) count += root->name == "Soldier" && !root->isDestroyed();
  return count;
}

TEST(Client, ConnectionStatesGoFromDisconnectedThroughConnectingToConnectedAndBack) {
  LoopbackRoom net;
  TestPeer& a = net.AddPeer("A");
  EXPECT_EQ(a.client->state(), ClientState::Disconnected);
  EXPECT_EQ(a.client->time(), 0.0);
  ASSERT_TRUE(a.client->ConnectToRegion("eu", LoopbackRoom::kVersion));
  EXPECT_EQ(a.client->state(), ClientState::Connecting);
  EXPECT_FALSE(a.client->ConnectToRegion("eu", LoopbackRoom::kVersion)) << "only from the disconnected state";
  ASSERT_TRUE(net.RunUntil([&] { return a.client->isConnected(); }));
  EXPECT_EQ(a.recorder.lines, std::vector<std::string>{"connected"});
  a.client->Disconnect();
  EXPECT_EQ(a.client->state(), ClientState::Disconnecting);
  ASSERT_TRUE(net.RunUntil([&] { return a.client->state() == ClientState::Disconnected; }));
  EXPECT_EQ(a.recorder.lines.back(), "disconnected: closed by client");
}

// A region that never answers is tried again, backing off, until the join's
// deadline; then the connection fails, and may be started again.
TEST(Client, AConnectionToNoServerFailsAndCanBeTriedAgain) {
  LoopbackRoom net;
  int attempts = 0;
  net.wrapTransport = [&](std::unique_ptr<ClientTransport> inner) {
    ++attempts;
    return inner;
  };
  TestPeer& a = net.AddPeer("A", {{"eu", "loop-nowhere"}});
  a.client->ConnectToRegion("eu", LoopbackRoom::kVersion);
  ASSERT_TRUE(net.RunUntil([&] { return !a.recorder.lines.empty(); }, 40.0));
  EXPECT_GT(attempts, 3);
  EXPECT_EQ(a.recorder.lines[0], "connection failed: no server at loop-nowhere");
  EXPECT_EQ(a.client->state(), ClientState::Disconnected);
  EXPECT_TRUE(a.client->ConnectToRegion("eu", LoopbackRoom::kVersion));
}

// A transport whose handshake is lost: it says at once that no one answered.
class LostHandshake : public ClientTransport {
 public:
  bool Connect(const std::string& address) override {
    address_ = address;
    return true;
  }
  void Poll(std::vector<TransportEvent>& events, int) override {
    if (said_) return;
    said_ = true;
    TransportEvent lost;
    lost.kind = TransportEvent::Kind::Disconnected;
    lost.reason = "the server at " + address_ + " does not answer";
    events.push_back(lost);
  }
  void Send(const std::vector<uint8_t>&, Delivery) override {}
  void Disconnect() override {}
  void Flush() override {}
  uint64_t bytesSent() const override { return 0; }
  uint64_t bytesReceived() const override { return 0; }

 private:
  std::string address_;
  bool said_ = false;
};

// The first connection's handshakes are lost three times over: the client tries
// again and gets in, and the game hears only that it is connected.
TEST(Client, TheFirstConnectionIsTriedAgainUntilAHandshakeGetsThrough) {
  LoopbackRoom net;
  int attempts = 0;
  net.wrapTransport = [&](std::unique_ptr<ClientTransport> inner) -> std::unique_ptr<ClientTransport> {
    if (++attempts <= 3) return std::make_unique<LostHandshake>();
    return inner;
  };
  TestPeer& a = net.AddPeer("A");
  ASSERT_TRUE(a.client->ConnectToRegion("eu", LoopbackRoom::kVersion));
  ASSERT_TRUE(net.RunUntil([&] { return a.client->isConnected(); }, 20.0));
  EXPECT_EQ(attempts, 4);
  EXPECT_EQ(a.recorder.lines, std::vector<std::string>{"connected"});
}

TEST(Client, AMemberWhoDisconnectsLeavesTheRoomForEveryoneElse) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  b.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  ASSERT_TRUE(net.RunUntil([&] { return CountSoldiers(a) == 1; }));
  b.client->Disconnect();
  ASSERT_TRUE(net.RunUntil([&] { return a.recorder.Has("left 2"); }));
  net.Step();
  EXPECT_EQ(CountSoldiers(a), 0);
  EXPECT_TRUE(b.recorder.Has("left"));
  EXPECT_FALSE(b.client->inRoom());
}

TEST(Client, AClientCutOffInTheMiddleOfAJoinCanConnectAndJoinAgain) {
  LoopbackRoom net;
  TestPeer& b = net.Connected("B");
  ASSERT_TRUE(b.client->JoinOrCreateRoom("R", {}));
  net.server.reset();  // the server goes away before it answers
  net.serverTransport.reset();
  ASSERT_TRUE(net.RunUntil([&] { return b.client->state() == ClientState::Disconnected; }));
  EXPECT_EQ(b.recorder.lines.back(), "disconnected: server closed");
  net.serverTransport = net.network.Listen(net.serverAddress);
  net.server = std::make_unique<RoomServer>(*net.serverTransport, net.clock, LoopbackRoom::DefaultConfig());
  b.client->ConnectToRegion("eu", LoopbackRoom::kVersion);
  ASSERT_TRUE(net.RunUntil([&] { return b.client->isConnected(); }));
  EXPECT_TRUE(b.client->JoinOrCreateRoom("R", {}));
  EXPECT_TRUE(net.RunUntil([&] { return b.client->inRoom(); }));
}

TEST(Client, ObjectsOfTheRoomWaitWhileTheQueueIsPausedAcrossTheSceneChange) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  net.RunFor(0.2);
  TestPeer& b = net.Connected("B");
  PausingLobby lobby(*b.client);
  b.client->AddCallbackTarget(&lobby);
  b.client->JoinOrCreateRoom("R", {});
  ASSERT_TRUE(net.RunUntil([&] { return b.client->inRoom(); }));
  net.RunFor(0.5);
  EXPECT_EQ(CountSoldiers(b), 0) << "nothing of the room is handled before the match starts";
  b.client->SetMessageQueueRunning(true);
  net.Step();
  EXPECT_EQ(CountSoldiers(b), 1);
  b.client->RemoveCallbackTarget(&lobby);
}

TEST(Client, AComponentHearsCallbacksOnlyWhileEnabled) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  auto* listener = a.engine->CreateObject("Match")->AddComponent<MatchListener>();
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(0)}});
  net.RunFor(0.2);
  listener->SetEnabled(false);
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(3)}});
  net.RunFor(0.2);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"{GameStatus: int 0}"});
}

TEST(Client, LeavingTheRoomDestroysEveryNetworkedObjectHere) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  b.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  ASSERT_TRUE(net.RunUntil([&] { return CountSoldiers(a) == 2; }));
  a.client->LeaveRoom();
  ASSERT_TRUE(net.RunUntil([&] { return !a.client->inRoom(); }));
  net.Step();
  EXPECT_EQ(CountSoldiers(a), 0);
  EXPECT_EQ(CountSoldiers(b), 1);
  EXPECT_EQ(a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0)), nullptr);
}

}  // namespace
}  // namespace net::test
