// A server of several room shards, through the real client library on the
// loopback network: joins that land on another shard, one room per name, room
// lists that cross shards, and a seat held on the shard that has the room.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "net/server/ShardLink.h"
#include "tests/net/support/LoopbackRoom.h"

namespace net::test {
namespace {

constexpr int kShards = 3;

LoopbackRoom ThreeShards() { return LoopbackRoom({20.0, 0.0, 0.0, false, 1}, LoopbackRoom::DefaultConfig(), kShards); }

// The rooms that shard holds (0 is where clients connect first).
size_t RoomsOn(const LoopbackRoom& net, int shard) {
  return shard == 0 ? net.server->stats().rooms : net.shardServers[static_cast<size_t>(shard - 1)]->stats().rooms;
}

TEST(Shards, RoomNamesHashToAStableShard) {
  EXPECT_EQ(ShardOfRoom("R", 1), 0);
  EXPECT_EQ(ShardOfRoom("First", kShards), 0);
  EXPECT_EQ(ShardOfRoom("Room1", kShards), 1);
  EXPECT_EQ(ShardOfRoom("R", kShards), 2);
  EXPECT_EQ(ShardOfRoom("R", kShards), ShardOfRoom(std::string("R"), kShards));
}

TEST(Shards, AClientJoiningARoomOfAnotherShardArrivesInItAsIfThereWereOneServer) {
  auto net = ThreeShards();
  engine::ScopedLogCapture log;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  ASSERT_TRUE(a.client->inRoom());
  ASSERT_TRUE(b.client->inRoom());
  EXPECT_TRUE(log.Contains("room-server: redirect peer=1 nickname=\"A\" room=\"R\" shard=2"));
  EXPECT_EQ(a.recorder.lines, (std::vector<std::string>{"connected", "created", "joined", "entered 2"}))
      << "the game sees one connection and one join";
  EXPECT_EQ(b.recorder.lines, (std::vector<std::string>{"connected", "joined"}));
  EXPECT_EQ(RoomsOn(net, 2), 1u);
  EXPECT_EQ(RoomsOn(net, 0), 0u);
  EXPECT_EQ(net.server->stats().peers, 0u) << "the first shard let both go once they were on the room's";

  // The room works there: calls, properties and the master role.
  engine::GameObject* soldier = a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  net.RunFor(0.3);
  soldier->GetComponent<NetView>()->RPC("Say", CallTarget::Others, "hello");
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(1)}});
  net.RunFor(0.3);
  EXPECT_EQ(b.calls, (std::vector<std::string>{"Say hello from 1"}));
  EXPECT_EQ(b.client->currentRoom()->customProperties().GetInt("GameStatus"), 1);
  EXPECT_TRUE(b.client->masterClient() == b.client->FindPlayer(1));

  // Leaving puts the client in the lobby of the room's shard, whence it can go on
  // to a room of yet another shard.
  b.client->LeaveRoom();
  ASSERT_TRUE(net.RunUntil([&] { return !b.client->inRoom(); }));
  b.client->JoinOrCreateRoom("Room1", {});
  ASSERT_TRUE(net.RunUntil([&] { return b.client->inRoom(); }));
  EXPECT_EQ(b.client->currentRoom()->name(), "Room1");
  EXPECT_EQ(RoomsOn(net, 1), 1u);
  EXPECT_TRUE(b.client->isConnected());
  EXPECT_FALSE(b.recorder.Has("disconnected: server closed"));
}

// A connection that cannot be started to any address but the first shard's, the
// first `failures` times (as a lossy link loses a connection attempt now and then).
class UnreachableShards : public ClientTransport {
 public:
  UnreachableShards(std::unique_ptr<ClientTransport> inner, std::string firstShard, int* failuresLeft)
      : inner_(std::move(inner)), firstShard_(std::move(firstShard)), failuresLeft_(failuresLeft) {}
  bool Connect(const std::string& address) override {
    if (address != firstShard_ && *failuresLeft_ > 0) {
      --*failuresLeft_;
      return false;
    }
    return inner_->Connect(address);
  }
  void Poll(std::vector<TransportEvent>& events, int timeoutMs) override { inner_->Poll(events, timeoutMs); }
  void Send(const std::vector<uint8_t>& bytes, Delivery delivery) override { inner_->Send(bytes, delivery); }
  void Disconnect() override { inner_->Disconnect(); }
  void Flush() override { inner_->Flush(); }
  uint64_t bytesSent() const override { return inner_->bytesSent(); }
  uint64_t bytesReceived() const override { return inner_->bytesReceived(); }

 private:
  std::unique_ptr<ClientTransport> inner_;
  std::string firstShard_;
  int* failuresLeft_;
};

// The room's shard is tried again, backing off, until the join's deadline: a few
// failed attempts still end in the room, and only a shard that never answers
// fails the join (ShardUnreachable, the client staying where it was).
TEST(Shards, AJoinTriesTheRoomsShardAgainUntilItsDeadline) {
  struct Case {
    int failures;
    bool joins;
  };
  for (const Case c : {Case{3, true}, Case{1000, false}}) {
    auto net = ThreeShards();
    int failuresLeft = c.failures;
    net.wrapTransport = [&](std::unique_ptr<ClientTransport> inner) -> std::unique_ptr<ClientTransport> {
      return std::make_unique<UnreachableShards>(std::move(inner), net.serverAddress, &failuresLeft);
    };
    TestPeer& a = net.Connected("A");
    ASSERT_TRUE(a.client->JoinOrCreateRoom("R", {}));
    const auto failed = [&] {
      return std::any_of(a.recorder.lines.begin(), a.recorder.lines.end(),
                         [](const std::string& line) { return line.find("failed 9: ") != std::string::npos; });
    };
    const bool done = net.RunUntil([&] { return a.client->inRoom() || failed(); }, 60.0);
    ASSERT_TRUE(done) << c.failures << " failures";
    EXPECT_EQ(a.client->inRoom(), c.joins) << c.failures << " failures";
    if (!c.joins) {
      EXPECT_TRUE(a.client->isConnected()) << "the client stays in the lobby it was in";
      EXPECT_GT(1000 - failuresLeft, 3) << "tried several times before the deadline";
    }
  }
}

TEST(Shards, TwoClientsCreatingTheSameNameAtOnceEndUpInOneRoom) {
  auto net = ThreeShards();
  TestPeer& a = net.Connected("A");
  TestPeer& b = net.Connected("B");
  TestPeer& c = net.Connected("C");
  TestPeer& d = net.Connected("D");
  // In the same frame, all through the first shard, for a room of shard 2.
  a.client->JoinOrCreateRoom("R", {});
  b.client->JoinOrCreateRoom("R", {});
  ASSERT_TRUE(net.RunUntil([&] { return a.client->inRoom() && b.client->inRoom(); }));
  net.RunFor(0.3);
  EXPECT_EQ(net.RoomCount(), 1u);
  EXPECT_EQ(a.client->playerList().size(), 2u);
  EXPECT_EQ(b.client->playerList().size(), 2u);
  EXPECT_NE(a.recorder.Has("created"), b.recorder.Has("created")) << "exactly one of them created it";

  // Creating (not joining) the same name twice: one creates, the other is told it exists.
  c.client->CreateRoom("Room1", {});
  d.client->CreateRoom("Room1", {});
  ASSERT_TRUE(net.RunUntil([&] { return c.client->inRoom() || d.client->inRoom(); }));
  net.RunFor(0.5);
  EXPECT_NE(c.client->inRoom(), d.client->inRoom());
  TestPeer& refused = c.client->inRoom() ? d : c;
  EXPECT_EQ(refused.recorder.lines.back(), "create failed 4: RoomExists: room \"Room1\"");
  EXPECT_EQ(net.RoomCount(), 2u);
}

TEST(Shards, EveryShardListsTheRoomsOfAllShardsAndTheirFilterHoldsAcrossThem) {
  auto net = ThreeShards();
  RoomOptions tdm;
  tdm.customProperties = {{"GameMode", Value("TDM")}};
  tdm.lobbyKeys = {"GameMode"};
  RoomOptions ffa = tdm;
  ffa.customProperties = {{"GameMode", Value("FFA")}};
  net.InRoom("A", "First", tdm);            // shard 0
  net.InRoom("B", "Room1", ffa);            // shard 1
  TestPeer& c = net.InRoom("C", "R", tdm);  // shard 2
  TestPeer& lobby = net.Connected("L");
  ASSERT_TRUE(net.RunUntil([&] { return lobby.client->GetRoomList().size() == 3; }));
  std::vector<std::string> names;
  for (const auto& room : lobby.client->GetRoomList()) names.push_back(room.name);
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Room1", "R"})) << "shard by shard";
  EXPECT_EQ(lobby.client->countOfRooms(), 3);
  EXPECT_EQ(lobby.client->countOfPlayers(), 4);

  lobby.client->SetRoomListFilter({{"GameMode", Value("TDM")}}, true);
  ASSERT_TRUE(net.RunUntil([&] { return lobby.client->GetRoomList().size() == 2; }));
  EXPECT_EQ(lobby.client->GetRoomList()[1].name, "R");

  // A room that closes on its shard leaves every shard's list.
  c.client->LeaveRoom();
  ASSERT_TRUE(net.RunUntil([&] { return lobby.client->GetRoomList().size() == 1; }));
  EXPECT_EQ(lobby.client->GetRoomList()[0].name, "First");
  // And the client that left, now in shard 2's lobby, sees the others' rooms there.
  ASSERT_TRUE(net.RunUntil([&] { return c.client->GetRoomList().size() == 2; }));
}

TEST(Shards, ASeatOnAShardOtherThanTheFirstIsHeldThroughAnOutageAndResumed) {
  auto net = ThreeShards();
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  b.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  net.RunFor(0.5);
  engine::ScopedLogCapture log;
  net.network.SetLinkDown("B", true);
  net.RunFor(14.0);  // past the link's time-out and several attempts, to either shard
  EXPECT_TRUE(log.Contains("room-server: hold peer="));
  EXPECT_TRUE(b.recorder.Has("interrupted: timed out"));
  net.network.SetLinkDown("B", false);
  ASSERT_TRUE(net.RunUntil([&] { return b.recorder.Has("resumed"); }, 30.0));
  EXPECT_TRUE(log.Contains("room-server: resume peer="));
  // Here the attempt that got through went to the region's address, the first
  // shard, which sent the token on to the shard that holds the seat.
  EXPECT_TRUE(log.Contains("nickname=\"B\" resuming shard=2"));
  EXPECT_FALSE(b.recorder.Has("rejoined")) << "back in the same seat, not a new one";
  EXPECT_EQ(b.client->localPlayer()->actorNumber(), 2);
  EXPECT_EQ(a.client->playerList().size(), 2u);
  EXPECT_EQ(RoomsOn(net, 2), 1u);
  EXPECT_EQ(net.RoomCount(), 1u);
}

}  // namespace
}  // namespace net::test
