// Tests of the server's authority: forged writes, master-only calls, limits, and
// the disconnect of a member that keeps breaking them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "net/server/ServerConfig.h"
#include "tests/net/support/LoopbackRoom.h"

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
  net.RunFor(1.1);  // refusals of one peer are logged once a second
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
                           "request=Call reason=MasterOnlyCall detail=\"\\\"KillPlayer\\\" from a non-master\""));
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
  raw->Connect(net.serverAddress);
  net.RunFor(0.1);
  std::vector<TransportEvent> events;
  raw->Poll(events, 0);
  engine::ScopedLogCapture log;
  raw->Send(Encode(HelloMsg{"vantorqV1m", "eu", "Raw", 0, ""}), Delivery::Reliable);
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
  // The count is a connection's, and rooms of other names live on other shards: one shard.
  LoopbackRoom net({20.0, 0.0, 0.0, false, 1}, config, 1);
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

namespace net::test {
namespace {

// The game's write rules from the shipped config, in a room of A (creator and
// master), B and C.
struct RuledRoom {
  static ServerConfig Config() {
    ServerConfig shipped;
    std::string error;
    EXPECT_TRUE(LoadServerConfig(VANTORQ_SERVER_CONFIG, shipped, error)) << error;
    ServerConfig config = LoopbackRoom::DefaultConfig();
    config.writeRules = shipped.writeRules;
    config.limits.maxViolations = 1000;
    return config;
  }
  static RoomOptions Options() {
    RoomOptions options;
    options.customProperties = {{"MapName", Value("City")},       {"GameMode", Value("FFA")},
                                {"RoundDuration", Value(300.0f)}, {"RpgOnly", Value(false)},
                                {"SniperOnly", Value(false)},     {"PistolOnly", Value(false)},
                                {"IsArms", Value(false)},         {"KillLimit", Value(25)}};
    return options;
  }
  LoopbackRoom net{{20.0, 0.0, 0.0, false, 1}, Config()};
  TestPeer& a = net.InRoom("A", "R", Options());
  TestPeer& b = net.InRoom("B", "R");
  TestPeer& c = net.InRoom("C", "R");
};

TEST(Authority, EveryKeyOfTheGamesWriteRulesIsTakenOnlyFromItsWriters) {
  RuledRoom room;
  TestPeer& master = room.a;
  TestPeer& owner = room.b;
  TestPeer& other = room.c;
  room.net.RunFor(0.3);
  enum class Table { Room, OwnersMember };
  struct Case {
    Table table;
    std::string key;
    Value value;
    TestPeer* writer;
    bool accepted;
    std::string reason;
  };
  const std::vector<Case> cases = {
      // room keys written at creation only: refused afterwards from everyone
      {Table::Room, "MapName", Value("Dust"), &master, false, "CreationOnlyKey"},
      {Table::Room, "MapName", Value("Dust"), &owner, false, "CreationOnlyKey"},
      {Table::Room, "GameMode", Value("TDM"), &master, false, "CreationOnlyKey"},
      {Table::Room, "RoundDuration", Value(1.0f), &master, false, "CreationOnlyKey"},
      {Table::Room, "RpgOnly", Value(true), &master, false, "CreationOnlyKey"},
      {Table::Room, "SniperOnly", Value(true), &owner, false, "CreationOnlyKey"},
      {Table::Room, "PistolOnly", Value(true), &master, false, "CreationOnlyKey"},
      {Table::Room, "IsArms", Value(true), &master, false, "CreationOnlyKey"},
      {Table::Room, "KillLimit", Value(1), &master, false, "CreationOnlyKey"},
      {Table::Room, "KillLimit", Value(), &other, false, "CreationOnlyKey"},
      // room keys of the master
      {Table::Room, "ReferenceTime", Value(11.0f), &master, true, ""},
      {Table::Room, "ReferenceTime", Value(99.0f), &owner, false, "NotMaster"},
      {Table::Room, "GameStatus", Value(0), &master, true, ""},
      {Table::Room, "GameStatus", Value(3), &other, false, "NotMaster"},
      {Table::Room, "TeamAScore", Value(0), &master, true, ""},
      {Table::Room, "TeamAScore", Value(50), &owner, false, "NotMaster"},
      {Table::Room, "TeamBScore", Value(0), &master, true, ""},
      {Table::Room, "TeamBScore", Value(50), &other, false, "NotMaster"},
      {Table::Room, "WinningPlayer", Value(ActorRef{1}), &master, true, ""},
      {Table::Room, "WinningPlayer", Value(ActorRef{2}), &owner, false, "NotMaster"},
      // member keys the master writes; the member itself only its start values
      {Table::OwnersMember, "Kills", Value(0), &owner, true, ""},
      {Table::OwnersMember, "Kills", Value(25), &owner, false, "KeyWriteRule"},
      {Table::OwnersMember, "Kills", Value(25), &other, false, "NotMaster"},
      {Table::OwnersMember, "Kills", Value(3), &master, true, ""},
      {Table::OwnersMember, "Deaths", Value(0), &owner, true, ""},
      {Table::OwnersMember, "Deaths", Value(-5), &owner, false, "KeyWriteRule"},
      {Table::OwnersMember, "Deaths", Value(9), &other, false, "NotMaster"},
      {Table::OwnersMember, "Deaths", Value(2), &master, true, ""},
      {Table::OwnersMember, "PlayerHP", Value(-1), &owner, true, ""},
      {Table::OwnersMember, "PlayerHP", Value(1000), &owner, false, "KeyWriteRule"},
      {Table::OwnersMember, "PlayerHP", Value(0), &other, false, "NotMaster"},
      {Table::OwnersMember, "PlayerHP", Value(100), &master, true, ""},
      // member keys only the member itself writes
      {Table::OwnersMember, "Ping", Value(40), &owner, true, ""},
      {Table::OwnersMember, "Ping", Value(999), &other, false, "KeyWriteRule"},
      {Table::OwnersMember, "Ping", Value(999), &master, false, "KeyWriteRule"},
      {Table::OwnersMember, "Team", Value(1), &owner, true, ""},
      {Table::OwnersMember, "Team", Value(2), &other, false, "KeyWriteRule"},
      {Table::OwnersMember, "Team", Value(2), &master, false, "KeyWriteRule"},
      {Table::OwnersMember, "Politic", Value(3), &owner, true, ""},
      {Table::OwnersMember, "Politic", Value(0), &master, false, "KeyWriteRule"},
      {Table::OwnersMember, "Politic", Value(0), &other, false, "KeyWriteRule"},
      {Table::OwnersMember, "titleNr", Value(2), &owner, true, ""},
      {Table::OwnersMember, "titleNr", Value(7), &master, false, "KeyWriteRule"},
      {Table::OwnersMember, "titleNr", Value(7), &other, false, "KeyWriteRule"},
      {Table::OwnersMember, "AdRewardHp", Value(true), &owner, true, ""},
      {Table::OwnersMember, "AdRewardHp", Value(false), &master, false, "KeyWriteRule"},
      {Table::OwnersMember, "AdRewardHp", Value(false), &other, false, "KeyWriteRule"},
      // a key in no list keeps the per-table rule
      {Table::OwnersMember, "Ready", Value(true), &owner, true, ""},
      {Table::OwnersMember, "Ready", Value(false), &master, true, ""},
      {Table::OwnersMember, "Ready", Value(true), &other, false, "NotMaster"},
      {Table::Room, "Weather", Value("rain"), &master, true, ""},
      {Table::Room, "Weather", Value("snow"), &owner, false, "NotMaster"},
  };
  const int32_t ownerActor = owner.client->localPlayer()->actorNumber();
  const auto tableOf = [&](TestPeer& peer, Table table) -> const PropertyTable& {
    return table == Table::Room ? peer.client->currentRoom()->customProperties()
                                : peer.client->FindPlayer(ownerActor)->customProperties();
  };
  for (const Case& c : cases) {
    const std::string what = c.key + " " + c.value.Describe() + " from " + c.writer->client->nickname();
    const Value* before = tableOf(master, c.table).Find(c.key);
    const Value truth = before != nullptr ? *before : Value();
    engine::ScopedLogCapture log;
    const PropertyTable update{{c.key, c.value}};
    if (c.table == Table::Room) {
      c.writer->client->currentRoom()->SetCustomProperties(update);
    } else {
      c.writer->client->FindPlayer(ownerActor)->SetCustomProperties(update);
    }
    room.net.RunFor(1.0);  // refusals of one peer are logged once a second
    const Value expected = c.accepted ? c.value : truth;
    for (TestPeer* peer : {&master, &owner, &other}) {
      const Value* seen = tableOf(*peer, c.table).Find(c.key);
      EXPECT_EQ(seen != nullptr ? *seen : Value(), expected) << what << " as seen by " << peer->client->nickname();
    }
    if (c.accepted) {
      EXPECT_FALSE(log.Contains("refused")) << what;
    } else {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "request=SetProperties reason=" + c.reason)) << what;
      EXPECT_TRUE(log.Contains("key " + c.key)) << what << ": the refusal names the key";
    }
  }
}

}  // namespace
}  // namespace net::test
