// Tests of rooms on the loopback network: joining, the room list, properties,
// calls, the master client, member references, the clock and the message queue.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "net/client/NetTime.h"
#include "tests/net/support/LoopbackRoom.h"

namespace net::test {
namespace {

RoomOptions MatchOptions() {
  RoomOptions options;
  options.maxPlayers = 10;
  options.customProperties =
      PropertyTable{{"MapName", Value("City")}, {"GameMode", Value("FFA")},   {"RoundDuration", Value(300.0f)},
                    {"RpgOnly", Value(false)},  {"SniperOnly", Value(false)}, {"PistolOnly", Value(false)},
                    {"IsArms", Value(false)},   {"KillLimit", Value(50)}};
  options.lobbyKeys = {"MapName",    "GameMode",   "RoundDuration", "RpgOnly",
                       "SniperOnly", "PistolOnly", "IsArms",        "KillLimit"};
  return options;
}

TEST(Rooms, JoinOrCreateCreatesTheRoomOnceAndJoinsItAfter) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("Alice", "City 12345", MatchOptions());
  TestPeer& b = net.InRoom("Bob", "City 12345", MatchOptions());
  ASSERT_TRUE(net.RunUntil([&] { return a.client->currentRoom()->playerCount() == 2; }));

  EXPECT_TRUE(a.recorder.Has("created"));
  EXPECT_FALSE(b.recorder.Has("created"));
  EXPECT_TRUE(b.recorder.Has("joined"));
  EXPECT_TRUE(a.recorder.Has("entered 2"));
  EXPECT_EQ(b.client->localPlayer()->actorNumber(), 2);
  EXPECT_TRUE(a.client->isMasterClient());
  EXPECT_FALSE(b.client->isMasterClient());
  ASSERT_EQ(b.client->playerList().size(), 2u);
  EXPECT_EQ(b.client->playerList()[0]->nickname(), "Alice");
  EXPECT_EQ(b.client->playerList()[1]->nickname(), "Bob");
  EXPECT_EQ(b.client->currentRoom()->customProperties().GetString("MapName"), "City");
  EXPECT_EQ(b.client->currentRoom()->maxPlayers(), 10);
}

TEST(Rooms, AFullRoomRefusesTheJoinWithTheServicesCodeAndMessage) {
  LoopbackRoom net;
  RoomOptions two = MatchOptions();
  two.maxPlayers = 2;
  net.InRoom("A", "Small", two);
  net.InRoom("B", "Small", two);
  TestPeer& c = net.Connected("C");
  c.client->JoinOrCreateRoom("Small", two);
  ASSERT_TRUE(net.RunUntil([&] { return !c.recorder.lines.empty() && c.recorder.lines.back() != "connected"; }));
  EXPECT_EQ(c.recorder.lines.back(), "join failed 1: RoomFull: room \"Small\"");
  EXPECT_FALSE(c.client->inRoom());
}

TEST(Rooms, TheRoomListShowsEachRoomWithLobbyPropertiesInTheirDeclaredOrder) {
  // Several shards list their rooms shard by shard; this one checks creation order.
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, LoopbackRoom::DefaultConfig(), 1);
  net.InRoom("A", "Nine", MatchOptions());
  RoomOptions tdm = MatchOptions();
  tdm.customProperties.Set("GameMode", Value("TDM"));
  tdm.customProperties.Remove("KillLimit");
  tdm.lobbyKeys.pop_back();
  net.InRoom("B", "Two", tdm);
  TestPeer& lobby = net.Connected("Watcher");
  TestPeer& otherVersion = net.Connected("Old", "vantorqV0");
  ASSERT_TRUE(net.RunUntil([&] { return lobby.client->GetRoomList().size() == 2; }));

  const auto& rooms = lobby.client->GetRoomList();
  EXPECT_EQ(rooms[0].name, "Nine");
  EXPECT_EQ(rooms[0].maxPlayers, 10);
  EXPECT_EQ(rooms[0].playerCount, 1);
  std::vector<std::string> keys;
  for (const auto& [key, value] : rooms[0].lobbyProperties.entries()) keys.push_back(key);
  EXPECT_EQ(keys, MatchOptions().lobbyKeys);
  EXPECT_EQ(rooms[1].lobbyProperties.GetString("GameMode"), "TDM");
  EXPECT_FALSE(rooms[1].lobbyProperties.Has("KillLimit"));
  EXPECT_EQ(lobby.client->countOfPlayers(), 3) << "every client of this version";
  EXPECT_EQ(lobby.client->countOfRooms(), 2);
  EXPECT_TRUE(otherVersion.client->GetRoomList().empty()) << "another version never meets these rooms";
  EXPECT_EQ(otherVersion.client->countOfPlayers(), 1);
}

// A lobby's list is encoded at most once a lobby interval and shared: a client
// greeted just after a room was made may be given the list from before it, and
// the lobby push of the next interval brings it up to date.
TEST(Rooms, AClientGivenTheLobbysRecentListSeesARoomMadeSinceAtTheNextPush) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.lobbyUpdateIntervalSeconds = 1.0;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config, 1);
  net.InRoom("A", "First");
  TestPeer& early = net.Connected("Early");
  ASSERT_TRUE(net.RunUntil([&] { return early.client->GetRoomList().size() == 1; }));
  net.InRoom("B", "Second");
  TestPeer& late = net.Connected("Late");
  for (TestPeer* lobby : {&early, &late}) {
    EXPECT_TRUE(net.RunUntil([&] { return lobby->client->GetRoomList().size() == 2; }, 2.5))
        << (lobby == &early ? "early" : "late") << ": both rooms within a push";
  }
}

TEST(Rooms, TheServerListsOnlyTheRoomsTheLobbyAsksFor) {
  LoopbackRoom net;
  const auto options = [](const char* mode, bool open) {
    RoomOptions o;
    o.isOpen = open;
    o.customProperties = {{"GameMode", Value(mode)}};
    o.lobbyKeys = {"GameMode"};
    return o;
  };
  net.InRoom("A", "Ffa", options("FFA", true));
  net.InRoom("B", "Tdm", options("TDM", true));
  net.InRoom("C", "Closed", options("TDM", false));
  TestPeer& lobby = net.Connected("L");
  net.RunFor(0.3);
  EXPECT_EQ(lobby.client->GetRoomList().size(), 3u);
  lobby.client->SetRoomListFilter({{"GameMode", Value("TDM")}}, true);
  net.RunFor(0.3);
  ASSERT_EQ(lobby.client->GetRoomList().size(), 1u);
  EXPECT_EQ(lobby.client->GetRoomList()[0].name, "Tdm");
  EXPECT_EQ(lobby.client->countOfRooms(), 3) << "the count is of the whole lobby";
}

TEST(Rooms, APropertyChangeReachesEveryMemberWithOnlyTheChangedKeysAndTheWriterSeesItBack) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& c = net.InRoom("C", "R");
  net.RunFor(0.2);
  b.client->localPlayer()->SetCustomProperties({{"Kills", Value(0)}, {"Team", Value(1)}});
  EXPECT_EQ(b.client->localPlayer()->customProperties().GetInt("Team"), 1) << "the writer's copy changes at once";
  net.RunFor(0.2);
  b.client->localPlayer()->SetCustomProperties({{"Team", Value(2)}});
  net.RunFor(0.2);

  for (TestPeer* peer : {&a, &b, &c}) {
    ASSERT_EQ(peer->recorder.playerChanges.size(), 2u);
    EXPECT_EQ(peer->recorder.playerChanges[0].first, 2);
    EXPECT_EQ(peer->recorder.playerChanges[1].second, (PropertyTable{{"Team", Value(2)}}));
    const NetPlayer* bob = peer->client->FindPlayer(2);
    EXPECT_EQ(bob->customProperties().GetInt("Kills"), 0) << "keys not in an update stay";
    EXPECT_EQ(bob->customProperties().GetInt("Team"), 2);
  }
}

TEST(Rooms, ACallToAllRunsOnTheSenderFirstAndOnTheOthersInSendingOrder) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  engine::GameObject* soldier = a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  ASSERT_NE(soldier, nullptr);
  net.RunFor(0.2);
  NetView* view = soldier->GetComponent<NetView>();
  view->RPC("Say", CallTarget::All, "one");
  EXPECT_EQ(a.calls, std::vector<std::string>{"Say one from 1"}) << "ran at once on the sender";
  view->RPC("Say", CallTarget::All, "two");
  view->RPC("Say", CallTarget::Others, "three");
  net.RunFor(0.2);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"Say one from 1", "Say two from 1"}));
  EXPECT_EQ(b.calls, (std::vector<std::string>{"Say one from 1", "Say two from 1", "Say three from 1"}));
}

TEST(Rooms, ACallWithUnexpectedArgumentsIsDroppedWithAWarning) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  engine::GameObject* soldier = a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  net.RunFor(0.2);
  engine::ScopedLogCapture log;
  soldier->GetComponent<NetView>()->RPC("Say", CallTarget::Others, 42);
  net.RunFor(0.2);
  EXPECT_TRUE(b.calls.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "call \"Say\" on view 1001 dropped: unexpected arguments (int)"));
}

TEST(Rooms, WhenTheMasterLeavesTheNextMemberBecomesMaster) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& c = net.InRoom("C", "R");
  net.RunFor(0.2);
  a.client->LeaveRoom();
  ASSERT_TRUE(net.RunUntil([&] { return b.client->isMasterClient(); }));
  net.RunFor(0.2);
  EXPECT_TRUE(a.recorder.Has("left"));
  EXPECT_FALSE(a.client->inRoom());
  for (TestPeer* peer : {&b, &c}) {
    EXPECT_TRUE(peer->recorder.Has("left 1"));
    EXPECT_TRUE(peer->recorder.Has("master 2"));
    EXPECT_EQ(peer->client->masterClient()->actorNumber(), 2);
  }
  EXPECT_FALSE(c.client->isMasterClient());
}

TEST(Rooms, TheMasterHandsItsRoleOverAndNoOneElseCan) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  net.RunFor(0.2);
  EXPECT_FALSE(b.client->SetMasterClient(b.client->localPlayer()));
  ASSERT_TRUE(a.client->SetMasterClient(a.client->FindPlayer(2)));
  EXPECT_FALSE(a.client->isMasterClient()) << "the old master stops acting as one at once";
  EXPECT_FALSE(a.recorder.Has("master 2")) << "the callback waits for the server";
  ASSERT_TRUE(net.RunUntil([&] { return b.client->isMasterClient() && !a.client->isMasterClient(); }));
  EXPECT_TRUE(a.recorder.Has("master 2"));
  EXPECT_TRUE(b.recorder.Has("master 2"));
}

TEST(Rooms, AMemberReferenceReadsAsNoneOnceThatMemberHasLeft) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& c = net.InRoom("C", "R");
  net.RunFor(0.2);
  a.client->currentRoom()->SetCustomProperties({{"WinningPlayer", Value(c.client->localPlayer()->ref())}});
  net.RunFor(0.2);
  const Value* winner = b.client->currentRoom()->customProperties().Find("WinningPlayer");
  ASSERT_NE(b.client->ResolvePlayer(winner), nullptr);
  EXPECT_EQ(b.client->ResolvePlayer(winner)->nickname(), "C");
  c.client->LeaveRoom();
  net.RunFor(0.3);
  EXPECT_EQ(b.client->ResolvePlayer(b.client->currentRoom()->customProperties().Find("WinningPlayer")), nullptr);
  EXPECT_EQ(b.client->ResolvePlayer(nullptr), nullptr) << "an absent key reads as none too";
}

TEST(Rooms, DepartedMembersAreKeptOnlyWhileSomethingCanStillReferToThem) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  for (int i = 0; i < 20; ++i) {  // churn: nobody refers to these
    TestPeer& visitor = net.InRoom("V" + std::to_string(i), "R");
    net.RunFor(0.1);
    visitor.client->LeaveRoom();
    net.RunFor(0.1);
  }
  EXPECT_EQ(a.client->currentRoom()->departedCount(), 0u);

  TestPeer& winner = net.InRoom("W", "R");
  net.RunFor(0.2);
  a.client->currentRoom()->SetCustomProperties({{"WinningPlayer", Value(winner.client->localPlayer()->ref())}});
  net.RunFor(0.2);
  NetPlayer* kept = a.client->FindPlayer(winner.client->localPlayer()->actorNumber());
  winner.client->LeaveRoom();
  net.RunFor(0.5);
  EXPECT_TRUE(kept->hasLeft());
  EXPECT_EQ(kept->nickname(), "W") << "the room still names it as the winner";
  EXPECT_EQ(a.client->currentRoom()->departedCount(), 1u);
  a.client->currentRoom()->SetCustomProperties({{"WinningPlayer", Value()}});
  net.RunFor(0.2);
  EXPECT_EQ(a.client->currentRoom()->departedCount(), 0u);
}

TEST(Rooms, TheRoomClockIsSharedAndTheRoundTripIsMeasured) {
  LoopbackRoom net({40.0, 0.0, 0.0, false, 1});
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  net.RunFor(3.0);
  EXPECT_NEAR(a.client->GetPing(), 80, 20);
  const double ta = NetTime::Now(*a.engine);
  const double tb = NetTime::Now(*b.engine);
  EXPECT_GT(ta, kRoomClockStartSeconds);
  EXPECT_NEAR(ta, tb, 0.05);
  net.RunFor(1.0);
  EXPECT_NEAR(NetTime::Now(*a.engine) - ta, 1.0, 0.05);
}

TEST(Rooms, APausedQueueHoldsMessagesUntilItIsResumed) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  net.RunFor(0.2);
  b.client->SetMessageQueueRunning(false);
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(0)}});
  net.RunFor(1.0);
  EXPECT_TRUE(b.recorder.roomChanges.empty());
  EXPECT_FALSE(b.client->currentRoom()->customProperties().Has("GameStatus"));
  b.client->SetMessageQueueRunning(true);
  net.Step();
  ASSERT_EQ(b.recorder.roomChanges.size(), 1u);
  EXPECT_EQ(b.client->currentRoom()->customProperties().GetInt("GameStatus"), 0);
}

TEST(Rooms, TheBestRegionIsTheOneWithTheShortestRoundTripAndItIsRemembered) {
  LoopbackRoom net({10.0, 0.0, 0.0, false, 1});
  auto farTransport = net.network.Listen("loop-us", 100.0);
  ServerConfig usConfig = LoopbackRoom::DefaultConfig();
  RoomServer farServer(*farTransport, net.clock, usConfig);
  TestPeer& peer = net.AddPeer("P", {{"us", "loop-us"}, {"eu", "loop-eu"}, {"kr", "loop-nowhere"}});
  EXPECT_EQ(peer.client->bestRegion(), "");
  ASSERT_TRUE(peer.client->ConnectToBestRegion(LoopbackRoom::kVersion));
  EXPECT_EQ(peer.client->state(), ClientState::Initialising);
  ASSERT_TRUE(net.RunUntil([&] {
    farServer.Service();
    return peer.client->isConnected();
  }));
  EXPECT_EQ(peer.client->region(), "eu");
  EXPECT_EQ(peer.client->bestRegion(), "eu");
  EXPECT_EQ(net.prefs->GetString(kBestRegionKey), "eu");
  EXPECT_GT(peer.client->regionPings().at("us"), peer.client->regionPings().at("eu"));
  EXPECT_FALSE(peer.client->regionPings().contains("kr"));
}

TEST(Rooms, ARememberedBestRegionThatDoesNotAnswerIsForgottenAndMeasuredAgain) {
  LoopbackRoom net;
  net.prefs->SetString(kBestRegionKey, "us");
  TestPeer& peer = net.AddPeer("P", {{"us", "loop-gone"}, {"eu", "loop-eu"}});
  ASSERT_TRUE(peer.client->ConnectToBestRegion(LoopbackRoom::kVersion));
  EXPECT_EQ(peer.client->region(), "us") << "the remembered region is tried without measuring";
  // Tried again, backing off, until the join deadline (a lossy link loses handshakes).
  ASSERT_TRUE(net.RunUntil([&] { return !peer.recorder.lines.empty(); }, 40.0));
  EXPECT_EQ(peer.recorder.lines[0], "connection failed: no server at loop-gone");
  EXPECT_EQ(peer.client->bestRegion(), "");
  ASSERT_TRUE(peer.client->ConnectToBestRegion(LoopbackRoom::kVersion));
  ASSERT_TRUE(net.RunUntil([&] { return peer.client->isConnected(); }));
  EXPECT_EQ(peer.client->region(), "eu");
  EXPECT_EQ(peer.client->bestRegion(), "eu");
}

TEST(Rooms, ARegionTheServerDoesNotServeFailsTheConnection) {
  LoopbackRoom net;
  TestPeer& peer = net.AddPeer("P", {{"jp", "loop-eu"}});
  engine::ScopedLogCapture log;
  peer.client->ConnectToRegion("jp", LoopbackRoom::kVersion);
  ASSERT_TRUE(net.RunUntil([&] { return !peer.recorder.lines.empty(); }));
  EXPECT_EQ(peer.recorder.lines[0], "connection failed: NotWelcome: region \"jp\" not served");
  EXPECT_EQ(peer.client->state(), ClientState::Disconnected);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "room-server: drop peer=1"));
}

TEST(Rooms, AClientThatAsksNoRegionPlaysInTheServersFirstServedRegion) {
  LoopbackRoom net;
  TestPeer& peer = net.AddPeer("P", {{"", "loop-eu"}});
  engine::ScopedLogCapture log;
  peer.client->ConnectToRegion("", LoopbackRoom::kVersion);
  ASSERT_TRUE(net.RunUntil([&] { return peer.client->isConnected(); }));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "region=eu"));
}

TEST(Rooms, ANicknameSetInTheRoomReachesEveryMember) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("Guest 12345", "R");
  net.RunFor(0.2);
  EXPECT_EQ(a.client->FindPlayer(2)->nickname(), "Guest 12345");
  b.client->SetNickname("Bob");
  EXPECT_EQ(b.client->localPlayer()->nickname(), "Bob");
  net.RunFor(0.2);
  EXPECT_EQ(a.client->FindPlayer(2)->nickname(), "Bob");
}

TEST(Rooms, JoinsLeavesAndRoomsAreLoggedByTheServer) {
  engine::ScopedLogCapture log;
  {
    LoopbackRoom net;
    TestPeer& a = net.InRoom("A", "Logged");
    a.client->LeaveRoom();
    net.RunFor(0.3);
  }
  EXPECT_TRUE(log.Contains("room-server: room-created room=\"Logged\" lobby=vantorqV1m/eu"));
  EXPECT_TRUE(log.Contains("room-server: join peer=1 nickname=\"A\" room=\"Logged\" actor=1 members=1 master=1"));
  EXPECT_TRUE(log.Contains("room-server: leave room=\"Logged\" actor=1 why=\"left\""));
  EXPECT_TRUE(log.Contains("room-server: room-closed room=\"Logged\""));
}

}  // namespace
}  // namespace net::test
