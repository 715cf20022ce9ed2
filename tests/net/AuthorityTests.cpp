// Tests of the server's authority: forged writes, master-only calls, limits, and
// the disconnect of a member that keeps breaking them.
#include <gtest/gtest.h>

#include "LoopbackRoom.h"
#include "engine/core/Log.h"

namespace net::test {
namespace {

TEST(Authority, AForgedWriteOfAnotherMembersPropertiesIsRefusedLoggedAndUndone) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& c = net.InRoom("C", "R");
  net.RunFor(0.2);
  a.client->FindPlayer(3)->SetCustomProperties({{"PlayerHP", Value(100)}});
  net.RunFor(0.2);
  engine::ScopedLogCapture log;
  b.client->FindPlayer(3)->SetCustomProperties({{"PlayerHP", Value(1)}});
  b.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(2)}});
  net.RunFor(0.3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "room-server: refused peer=2 nickname=\"B\" room=\"R\" actor=2 request=SetProperties "
                           "reason=NotMaster detail=\"write of actor 3"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "request=SetProperties reason=NotMaster detail=\"write of room"));
  for (TestPeer* peer : {&a, &b, &c}) {
    EXPECT_EQ(peer->client->FindPlayer(3)->customProperties().GetInt("PlayerHP"), 100);
    EXPECT_FALSE(peer->client->currentRoom()->customProperties().Has("GameStatus"));
  }
}

TEST(Authority, TheMasterWritesEveryonesPropertiesAndEachMemberItsOwn) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  net.RunFor(0.2);
  engine::ScopedLogCapture log;
  a.client->FindPlayer(2)->SetCustomProperties({{"Kills", Value(1)}});
  b.client->localPlayer()->SetCustomProperties({{"Ping", Value(40)}});
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(0)}});
  net.RunFor(0.3);
  EXPECT_FALSE(log.Contains("refused"));
  EXPECT_EQ(b.client->localPlayer()->customProperties().GetInt("Kills"), 1);
  EXPECT_EQ(a.client->FindPlayer(2)->customProperties().GetInt("Ping"), 40);
  EXPECT_EQ(b.client->currentRoom()->customProperties().GetInt("GameStatus"), 0);
}

TEST(Authority, AMasterOnlyCallFromAnotherMemberIsRefusedAndLogged) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  std::vector<std::string> kills;
  engine::GameObject* soldier = a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  soldier->GetComponent<NetView>()->RegisterTypedCall<int32_t>(
      "KillPlayer", [&](int32_t killer, const MessageInfo& info) {
        kills.push_back(std::to_string(killer) + " by " + std::to_string(info.senderActor));
      });
  net.RunFor(0.3);
  b.client->FindView(1001)->RegisterTypedCall<int32_t>("KillPlayer", [](int32_t, const MessageInfo&) {});
  engine::ScopedLogCapture log;
  b.client->FindView(1001)->RPC("KillPlayer", CallTarget::Others, 2);
  net.RunFor(0.3);
  EXPECT_TRUE(kills.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "request=Call reason=MasterOnlyCall detail=\"\"KillPlayer\" from a non-master\""));
  // The same call from the master goes through, stamped with its actor.
  a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  net.RunFor(0.3);
  b.client->FindView(1002)->RegisterTypedCall<int32_t>("KillPlayer", [&](int32_t killer, const MessageInfo& info) {
    kills.push_back(std::to_string(killer) + " by " + std::to_string(info.senderActor));
  });
  a.client->FindView(1002)->RegisterTypedCall<int32_t>("KillPlayer", [](int32_t, const MessageInfo&) {});
  a.client->FindView(1002)->RPC("KillPlayer", CallTarget::All, 7);
  net.RunFor(0.3);
  EXPECT_EQ(kills, std::vector<std::string>{"7 by 1"});
}

TEST(Authority, AMemberThatKeepsBreakingTheRulesIsDisconnectedWithALoggedReason) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.maxViolations = 5;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config);
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  net.RunFor(0.2);
  engine::ScopedLogCapture log;
  for (int i = 0; i < 10; ++i) b.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(i)}});
  ASSERT_TRUE(net.RunUntil([&] { return !b.client->isConnected(); }));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "room-server: drop peer=2 nickname=\"B\" room=\"R\" actor=2 reason=TooManyViolations"));
  EXPECT_TRUE(b.recorder.Has("left"));
  EXPECT_EQ(b.recorder.lines.back().rfind("disconnected: TooManyViolations", 0), 0u);
  net.RunFor(0.2);
  EXPECT_TRUE(a.recorder.Has("left 2"));
}

TEST(Authority, AFloodOfCallsIsLimitedWhileAFairMatchRateIsNot) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.callsPerSecond = 50;
  config.limits.callBurst = 50;
  config.limits.maxViolations = 1000;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config);
  TestPeer& a = net.InRoom("A", "R");
  TestPeer& b = net.InRoom("B", "R");
  engine::GameObject* soldier = a.client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  NetView* view = soldier->GetComponent<NetView>();
  net.RunFor(1.0);
  for (int i = 0; i < 20; ++i) {  // 20 calls a second for a second
    view->RPC("Say", CallTarget::Others, "fair");
    net.RunFor(0.05);
  }
  net.RunFor(0.3);
  EXPECT_EQ(b.calls.size(), 20u);
  b.calls.clear();
  engine::ScopedLogCapture log;
  for (int i = 0; i < 200; ++i) view->RPC("Say", CallTarget::Others, "flood");
  net.RunFor(0.3);
  EXPECT_LT(b.calls.size(), 200u);
  EXPECT_GE(b.calls.size(), 50u);
  EXPECT_TRUE(log.Contains("reason=RateLimited"));
}

TEST(Authority, MalformedBytesDropThePeerAndTheServerCarriesOn) {
  LoopbackRoom net;
  TestPeer& a = net.InRoom("A", "R");
  auto raw = net.network.CreateClient();
  raw->Connect("loop-eu");
  net.RunFor(0.1);
  std::vector<TransportEvent> events;
  raw->Poll(events, 0);
  engine::ScopedLogCapture log;
  raw->Send(Encode(HelloMsg{"vantorqV1m", "eu", "Raw", 0}), Delivery::Reliable);
  raw->Send({kProtocolVersion, static_cast<uint8_t>(MessageType::SetProperties), 0xff}, Delivery::Reliable);
  net.RunFor(0.2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reason=MalformedMessage detail=\"truncated in SetProperties\""));
  events.clear();
  raw->Poll(events, 0);
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const TransportEvent& e) { return e.kind == TransportEvent::Kind::Disconnected; }));
  a.client->currentRoom()->SetCustomProperties({{"GameStatus", Value(0)}});
  net.RunFor(0.2);
  EXPECT_EQ(a.recorder.roomChanges.size(), 1u);
}

TEST(Authority, AClientThatCreatesTooManyRoomsIsRefused) {
  ServerConfig config = LoopbackRoom::DefaultConfig();
  config.limits.maxRoomsPerClient = 1;
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config);
  TestPeer& a = net.InRoom("A", "First");
  net.InRoom("B", "First");
  a.client->LeaveRoom();
  net.RunFor(0.3);
  a.client->JoinOrCreateRoom("Second", {});
  net.RunFor(0.3);
  EXPECT_EQ(a.recorder.lines.back(), "create failed 5: TooManyRooms: room \"Second\"");
}

}  // namespace
}  // namespace net::test
