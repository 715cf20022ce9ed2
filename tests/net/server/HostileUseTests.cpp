// Tests of the server under heavy and hostile use: long room lists, silent
// connections, forged log lines, and seats kept through link outages.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/net/support/LoopbackRoom.h"

namespace net::test {
namespace {

// A bare connection that speaks the protocol by hand.
std::unique_ptr<ClientTransport> RawHello(LoopbackRoom& net, const std::string& nickname) {
  auto raw = net.network.CreateClient();
  raw->Connect(net.serverAddress);
  raw->Send(Encode(HelloMsg{LoopbackRoom::kVersion, "eu", nickname, 0, ""}), Delivery::Reliable);
  return raw;
}

TEST(HostileUse, ALongRoomListWithLargeListedValuesReachesTheLobbyWhole) {
  // Raw peers speak the protocol to the first shard only: one shard.
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, LoopbackRoom::DefaultConfig(), 1);
  std::vector<std::unique_ptr<ClientTransport>> creators;
  const std::string big(200, 'x');
  for (int i = 0; i < 600; ++i) {
    creators.push_back(RawHello(net, "C" + std::to_string(i)));
    RoomOptions options;
    options.customProperties = {{"MapName", Value(big)}, {"GameMode", Value("FFA")}};
    options.lobbyKeys = {"MapName", "GameMode"};
    creators.back()->Send(Encode(JoinRoomMsg{JoinMode::Create, "Room" + std::to_string(i), options}),
                          Delivery::Reliable);
  }
  net.RunFor(0.5);
  TestPeer& lobby = net.Connected("L");
  ASSERT_TRUE(net.RunUntil([&] { return lobby.client->GetRoomList().size() == 600u; }));
  EXPECT_EQ(lobby.client->countOfRooms(), 600);
  EXPECT_EQ(lobby.client->GetRoomList()[599].lobbyProperties.GetString("MapName"), big);
}

TEST(HostileUse, AConnectionThatNeverSaysHelloIsDroppedWithAReason) {
  LoopbackRoom net;
  auto silent = net.network.CreateClient();
  silent->Connect(net.serverAddress);
  engine::ScopedLogCapture log;
  net.RunFor(6.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reason=HelloTimeout"));
  EXPECT_EQ(net.server->stats().peers, 0u);
}

TEST(HostileUse, NamesWithControlCharactersAreRefusedAndNoLoggedTextForgesALine) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  engine::ScopedLogCapture log;
  a.client->SetNickname("A\n[info] room-server: forged");
  net.RunFor(0.3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reason=InvalidName"));
  a.client->currentRoom()->SetCustomProperties({{"Note\nforged", Value("x\ny")}});
  net.RunFor(1.2);
  for (const auto& line : log.sink().Entries()) {
    if (line.text.starts_with("room-server:")) {
      EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    }
  }
  TestPeer& b = net.Connected("B");
  b.client->JoinOrCreateRoom("Bad\x01Name", {});
  net.RunFor(0.3);
  EXPECT_EQ(b.recorder.lines.back().rfind("create failed 6", 0), 0u) << b.recorder.lines.back();
}

// A link outage shorter than the hold keeps the seat; a longer one leaves.
TEST(HostileUse, OutagesWithinTheHoldKeepTheSeatActorAndPropertiesLongerOnesLeave) {
  for (const double outageSeconds : {3.0, 10.0, 35.0, 60.0}) {
    SCOPED_TRACE(std::to_string(outageSeconds) + " s outage");
    LoopbackRoom net;
    TestPeer& a = net.InRoom("A", "R");
    TestPeer& b = net.InRoom("B", "R");
    b.client->localPlayer()->SetCustomProperties({{"Team", Value(2)}});
    net.RunFor(0.5);
    const int32_t actor = b.client->localPlayer()->actorNumber();
    net.network.SetLinkDown("B", true);
    net.RunFor(outageSeconds);
    net.network.SetLinkDown("B", false);
    net.RunFor(20.0);
    if (outageSeconds < 45.0) {
      ASSERT_TRUE(b.client->inRoom());
      EXPECT_TRUE(b.client->isConnected());
      EXPECT_EQ(b.client->localPlayer()->actorNumber(), actor);
      EXPECT_EQ(b.client->localPlayer()->customProperties().GetInt("Team"), 2);
      ASSERT_NE(a.client->FindPlayer(actor), nullptr);
      EXPECT_EQ(a.client->FindPlayer(actor)->customProperties().GetInt("Team"), 2);
      EXPECT_FALSE(a.recorder.Has("left " + std::to_string(actor)));
      if (outageSeconds > 10.0) {  // beyond the link's time-out: the client noticed and came back
        EXPECT_TRUE(b.recorder.Has("interrupted: timed out"));
        EXPECT_TRUE(b.recorder.Has("resumed"));
      }
    } else {
      EXPECT_FALSE(b.client->inRoom());
      EXPECT_TRUE(b.recorder.Has("left"));
      EXPECT_TRUE(a.recorder.Has("left " + std::to_string(actor)));
      EXPECT_EQ(a.client->FindPlayer(actor), nullptr);
    }
  }
}

int CountSoldiers(TestPeer& peer) {
  int count = 0;
  for (engine::GameObject* root : peer.engine->RootObjects()) count += root->name == "Soldier" && !root->isDestroyed();
  return count;
}

TEST(HostileUse, AResumedMemberFindsWhatHappenedWhileItsLinkWasDownAndKeepsItsOwnObjects) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  const auto make = [](TestPeer& p) {
    return p.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  };
  engine::GameObject* own = make(b);
  engine::GameObject* gone = make(a);
  make(a);
  net.RunFor(0.5);
  NetPlayer* masterAsSeenByB = b.client->FindPlayer(1);
  ASSERT_EQ(CountSoldiers(b), 3);
  net.network.SetLinkDown("B", true);
  net.RunFor(12.0);  // past the link's time-out: B's seat is held
  a.client->Destroy(gone);
  make(a);
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(1)}});
  net.InRoom("C", "R");
  net.RunFor(1.0);
  b.recorder.roomChanges.clear();
  net.network.SetLinkDown("B", false);
  ASSERT_TRUE(net.RunUntil([&] { return b.recorder.Has("resumed"); }, 30.0));
  net.RunFor(0.5);
  EXPECT_EQ(b.client->FindPlayer(1), masterAsSeenByB) << "members keep their place here";
  EXPECT_EQ(b.client->currentRoom()->customProperties().GetInt("GameStatus"), 1);
  ASSERT_EQ(b.recorder.roomChanges.size(), 1u);
  EXPECT_TRUE(b.recorder.Has("entered 3"));
  EXPECT_FALSE(own->isDestroyed()) << "its own object lives on";
  EXPECT_EQ(CountSoldiers(b), 3) << "the one destroyed meanwhile is gone, the one made meanwhile is here";
  EXPECT_EQ(CountSoldiers(a), 3);
}

TEST(HostileUse, AServerShutdownReachesTheClientAsSuchAndAfterARestartItRejoinsByItself) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& lobby = net.Connected("L");
  net.RunFor(0.3);
  net.RestartServer(3.0);
  ASSERT_TRUE(net.RunUntil([&] { return a.recorder.Has("rejoined"); }, 30.0));
  EXPECT_TRUE(a.recorder.Has("server shutdown: server shutting down"));
  EXPECT_TRUE(a.recorder.Has("interrupted: ServerShutdown: server shutting down"));
  EXPECT_FALSE(a.recorder.Has("left")) << "the game keeps its room";
  EXPECT_TRUE(a.client->isConnected());
  EXPECT_EQ(a.client->currentRoom()->name(), "R");
  EXPECT_EQ(net.RoomCount(), 1u);
  // A client in the lobby hears the shutdown as the reason of its disconnect.
  EXPECT_EQ(lobby.recorder.lines.back(), "disconnected: ServerShutdown: server shutting down");
}

TEST(HostileUse, AConnectionBeyondMaxPeersIsToldTheServerIsFull) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.maxPeers = 2;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config);
  net.Connected("A");
  net.Connected("B");
  engine::ScopedLogCapture log;
  TestPeer& c = net.AddPeer("C");
  c.client->ConnectToRegion("eu", LoopbackRoom::kVersion);
  ASSERT_TRUE(net.RunUntil([&] { return !c.recorder.lines.empty(); }));
  EXPECT_EQ(c.recorder.lines[0], "connection failed: ServerFull: server full");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reason=ServerFull"));
}

TEST(HostileUse, AReaderThatCannotKeepUpIsDroppedAndItsQueueStaysBounded) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.maxSendQueueBytes = 32768;
  // Raw peers speak the protocol to the first shard only: one shard.
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config, 1);
  TestPeer& a = net.InRoom("A", "R");
  auto slow = RawHello(net, "Slow");
  slow->Send(Encode(JoinRoomMsg{JoinMode::Join, "R", {}}), Delivery::Reliable);
  net.RunFor(0.5);
  engine::ScopedLogCapture log;
  NetView* view =
      a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0))->GetComponent<NetView>();
  const std::string text(900, 'z');
  for (int i = 0; i < 100 && !log.Contains("reason=SlowReader"); ++i) {
    view->RPC("Say", CallTarget::Others, text);
    net.RunFor(0.05);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "room-server: drop peer=2 nickname=\"Slow\""));
  EXPECT_TRUE(log.Contains("reason=SlowReader"));
  EXPECT_TRUE(a.client->isConnected()) << "the sender is not to blame";
}

TEST(HostileUse, TablesAreBoundedAtWriteTimeAndALargeRoomStillReachesALateJoiner) {
  LoopbackRoom net;
  std::vector<TestPeer*> members;
  for (int i = 0; i < 10; ++i) members.push_back(&net.InRoom("M" + std::to_string(i), "R"));
  engine::ScopedLogCapture log;
  members[1]->client->localPlayer()->SetCustomProperties({{"Blob", Value(std::string(1000, 'b'))},
                                                          {"Blob2", Value(std::string(1000, 'b'))},
                                                          {"Blob3", Value(std::string(1000, 'b'))},
                                                          {"Blob4", Value(std::string(1000, 'b'))},
                                                          {"Blob5", Value(std::string(1000, 'b'))}});
  net.RunFor(0.3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reason=TooLarge"));
  EXPECT_FALSE(members[0]->client->FindPlayer(2)->customProperties().Has("Blob"));
  for (TestPeer* m : members) {  // 3 KB each, 30 KB in all: more than one message holds
    m->client->localPlayer()->SetCustomProperties({{"Bio", Value(std::string(1000, 'x'))},
                                                   {"Bio2", Value(std::string(1000, 'y'))},
                                                   {"Bio3", Value(std::string(1000, 'z'))}});
  }
  net.RunFor(0.5);
  TestPeer& late = net.InRoom("Late", "R");
  ASSERT_EQ(late.client->playerList().size(), 11u);
  for (NetPlayer* p : late.client->otherPlayers()) {
    EXPECT_EQ(p->customProperties().GetString("Bio3"), std::string(1000, 'z')) << p->nickname();
  }
  EXPECT_EQ(std::count(late.recorder.lines.begin(), late.recorder.lines.end(), "joined"), 1);
}

TEST(HostileUse, BufferedCallsOfAFewCannotCrowdOutAnHonestSpawn) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.maxCacheBytesPerMember = 4096;
  config.limits.maxCacheBytesPerRoom = 16384;
  config.limits.maxViolations = 1000;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config);
  std::vector<TestPeer*> spammers;
  for (int i = 0; i < 10; ++i) spammers.push_back(&net.InRoom("S" + std::to_string(i), "R"));
  TestPeer& honest = net.InRoom("H", "R");
  std::vector<NetView*> views;
  for (TestPeer* s : spammers) {
    views.push_back(
        s->client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0))->GetComponent<NetView>());
  }
  net.RunFor(0.3);
  const std::string text(500, 'q');
  for (int round = 0; round < 20; ++round) {
    for (NetView* v : views) v->RPC("Say", CallTarget::OthersBuffered, text);
    net.RunFor(0.1);
  }
  engine::ScopedLogCapture log;
  honest.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  net.RunFor(0.3);
  EXPECT_FALSE(log.Contains("reason=CacheFull")) << "the honest spawn is taken";
  TestPeer& late = net.InRoom("Late", "R");
  net.RunFor(0.5);
  EXPECT_LE(late.client->bytesReceived(), 40000u) << "a late joiner gets a bounded history";
  EXPECT_FALSE(late.calls.empty()) << "the newest buffered calls are still there";
}

TEST(HostileUse, InARoomThatKeepsObjectsOfLeaversTheirsMakeWayForTheSpawnsOfThoseStillThere) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.maxCacheBytesPerMember = 1024;
  config.limits.maxCacheBytesPerRoom = 1024;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config);
  RoomOptions keep;
  keep.cleanupCacheOnLeave = false;
  TestPeer& a = net.InRoom("A", "R", keep);
  for (int i = 0; i < 30; ++i) {  // comings and goings, each leaving a soldier behind
    TestPeer& visitor = net.InRoom("V" + std::to_string(i), "R");
    visitor.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
    net.RunFor(0.1);
    visitor.client->LeaveRoom();
    net.RunFor(0.1);
  }
  engine::ScopedLogCapture log;
  a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  net.RunFor(0.3);
  EXPECT_FALSE(log.Contains("reason=CacheFull"));
  TestPeer& late = net.InRoom("Late", "R");
  net.RunFor(0.3);
  EXPECT_EQ(CountSoldiers(late), CountSoldiers(a)) << "what a late joiner gets is what everyone has";
  EXPECT_LT(CountSoldiers(a), 31);
}

TEST(HostileUse, FloodsOfLobbyRequestsAreLimitedAndEndInADropWithFewLogLines) {
  LoopbackRoom net;
  auto raw = RawHello(net, "Flood");
  net.RunFor(0.2);
  engine::ScopedLogCapture log;
  for (int i = 0; i < 300; ++i) {
    raw->Send(Encode(SetNicknameMsg{"N" + std::to_string(i)}), Delivery::Reliable);
    raw->Send(Encode(PingMsg{i}), Delivery::Reliable);
    raw->Send(Encode(JoinRoomMsg{JoinMode::Join, "Nowhere", {}}), Delivery::Reliable);
  }
  net.RunFor(0.5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reason=TooManyViolations"));
  EXPECT_TRUE(log.Contains("refusals, last RateLimited"));
  EXPECT_LE(log.Count("room-server: refused"), 3) << "refusals are logged once a second per peer";
}

TEST(HostileUse, LeaveAndJoinCyclesAreLimitedLikeAnyRequest) {
  LoopbackRoom net;
  net.InRoom("A", "R");
  auto raw = RawHello(net, "Cycler");
  net.RunFor(0.2);
  engine::ScopedLogCapture log;
  for (int i = 0; i < 1000; ++i) {
    raw->Send(Encode(JoinRoomMsg{JoinMode::Join, "R", {}}), Delivery::Reliable);
    raw->Send(Encode(LeaveRoomMsg{}), Delivery::Reliable);
  }
  net.RunFor(0.5);
  EXPECT_LE(log.Count("room-server: join "), 25) << "no more joins than the lobby bucket holds";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reason=TooManyViolations"));
}

TEST(HostileUse, ARoomWithoutAPlayerLimitStopsAtTheMembersOneReplyCanName) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.maxPeers = 300;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config);
  net.InRoom("A", "Big");
  std::vector<std::unique_ptr<ClientTransport>> joiners;
  for (size_t i = 1; i < WireLimits::kMaxMembers; ++i) {
    joiners.push_back(RawHello(net, "J" + std::to_string(i)));
    joiners.back()->Send(Encode(JoinRoomMsg{JoinMode::Join, "Big", {}}), Delivery::Reliable);
  }
  net.RunFor(0.5);
  TestPeer& last = net.Connected("Last");
  last.client->JoinRoom("Big");
  net.RunFor(0.5);
  EXPECT_EQ(last.recorder.lines.back(), "join failed 1: RoomFull: room \"Big\"");
}

TEST(HostileUse, ACallTooLargeToRelayIsRefusedWithAReasonNotDroppedSilently) {
  // Raw peers speak the protocol to the first shard only: one shard.
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, LoopbackRoom::DefaultConfig(), 1);
  net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  net.RunFor(0.3);
  // A legal call of 8,190 bytes: five more once the server stamps and relays it
  // (the sender's actor and the room time).
  CallMsg call{100, CallTarget::Others, "Say", {}};
  for (int i = 0; i < 7; ++i) call.args.push_back(Value(std::string(1020, 'c')));
  call.args.push_back(Value(std::string()));
  const size_t withoutLast = Encode(call).size();
  call.args.back() = Value(std::string(8190 - withoutLast, 'c'));
  ASSERT_EQ(Encode(call).size(), 8190u);
  engine::ScopedLogCapture log;
  auto raw = RawHello(net, "Raw");
  raw->Send(Encode(JoinRoomMsg{JoinMode::Join, "R", {}}), Delivery::Reliable);
  net.RunFor(0.3);
  raw->Send(Encode(call), Delivery::Reliable);
  net.RunFor(0.3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "request=Call reason=TooLarge"));
  EXPECT_TRUE(b.calls.empty());
}

}  // namespace
}  // namespace net::test
