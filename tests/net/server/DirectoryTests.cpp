// Room-server nodes of one region sharing a room directory in a real Redis (a
// redis-server of the test's own on a free port): lobbies that list every node's
// rooms, joins sent to the node that holds the room, one room per name across
// nodes, a dead node's rooms leaving every lobby, and nodes that register again
// when Redis is back. The nodes run in the test's process over real UDP, but for
// the ones killed or refused: those are vantorq-server processes. Every wait is
// for a condition, bounded by a deadline.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/protocol/Messages.h"
#include "net/server/RoomDirectory.h"
#include "net/transport/EnetTransport.h"
#include "tests/net/support/RawEnetClient.h"
#include "tests/net/support/RedisServer.h"
#include "tests/net/support/UdpRoomServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FreePort.h"

namespace net::test {
namespace {

constexpr double kTtlSeconds = 1.5;

#define REQUIRE_REDIS() \
  if (RedisServer::Program().empty()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps)"

ServerConfig NodeConfig(const RedisServer& redis) {
  ServerConfig config;
  config.regions = {"eu"};
  config.lobbyUpdateIntervalSeconds = 0.1;
  config.directory = redis.url();
  config.directoryTtlSeconds = kTtlSeconds;
  return config;
}

using Names = std::set<std::string>;

// A raw client welcomed in a node's lobby, that follows redirects as the client
// library does and keeps the latest whole room list it was sent.
struct Player {
  std::unique_ptr<RawEnetClient> client = std::make_unique<RawEnetClient>();
  std::string nickname;
  bool welcomed = false;
  std::vector<RedirectMsg> redirects;
  Names listed;
  Names partial;

  Player(int port, std::string name) : nickname(std::move(name)) { welcomed = Greet(port); }

  bool Greet(int port) {
    if (!client->Connect(port)) return false;
    client->Send(HelloMsg{"vantorq-directory", "eu", nickname, 0, ""});
    return client->WaitFor<WelcomeMsg>().has_value();
  }

  // Takes in the room lists that arrived.
  void TakeLists() {
    std::erase_if(client->received, [&](ServerMessage& m) {
      const auto* list = std::get_if<LobbyStateMsg>(&m);
      if (list == nullptr) return false;
      if (list->part == 0) partial.clear();
      for (const auto& room : list->rooms) partial.insert(room.name);
      if (list->part + 1 == list->partCount) listed = partial;
      return true;
    });
  }

  // Services until the lobby lists exactly names; false on the deadline.
  bool Lists(const Names& names, double timeoutSeconds = 10.0) {
    return client->PumpUntil(
        [&] {
          TakeLists();
          return listed == names;
        },
        timeoutSeconds);
  }

  // The join's outcome, following a redirect to the node (or shard) that holds
  // the room: the JoinedRoom, or none (with the JoinFailed in failed).
  std::optional<JoinedRoomMsg> Join(const std::string& room, JoinMode mode, JoinFailedMsg* failed = nullptr) {
    client->Send(JoinRoomMsg{mode, room, {}});
    for (int hop = 0; hop < 3; ++hop) {
      std::optional<ServerMessage> outcome;
      client->PumpUntil([&] {
        for (auto& m : client->received) {
          if (std::holds_alternative<JoinedRoomMsg>(m) || std::holds_alternative<JoinFailedMsg>(m) ||
              std::holds_alternative<RedirectMsg>(m)) {
            outcome = m;
            return true;
          }
        }
        return false;
      });
      if (!outcome) return std::nullopt;
      client->received.clear();
      if (const auto* joined = std::get_if<JoinedRoomMsg>(&*outcome)) return *joined;
      if (const auto* no = std::get_if<JoinFailedMsg>(&*outcome)) {
        if (failed != nullptr) *failed = *no;
        return std::nullopt;
      }
      const RedirectMsg redirect = std::get<RedirectMsg>(*outcome);
      redirects.push_back(redirect);
      if (!redirect.host.empty() && redirect.host != "127.0.0.1") return std::nullopt;
      client = std::make_unique<RawEnetClient>();
      if (!Greet(redirect.port)) return std::nullopt;
      client->Send(JoinRoomMsg{mode, room, {}});
    }
    return std::nullopt;
  }
};

TEST(DirectoryUrl, OnlyARedisHostAndPortIsADirectory) {
  DirectoryAddress address;
  std::string error;
  ASSERT_TRUE(ParseDirectoryUrl("redis://10.0.0.7:6380", address, error)) << error;
  EXPECT_EQ(address.host, "10.0.0.7");
  EXPECT_EQ(address.port, 6380);
  for (const char* bad : {"", "10.0.0.7:6380", "http://h:1", "redis://", "redis://h", "redis://:6379", "redis://h:0",
                          "redis://h:65536", "redis://h:63x", "redis://user@h:6379", "redis://h/0:6379"}) {
    EXPECT_FALSE(ParseDirectoryUrl(bad, address, error)) << bad;
    EXPECT_NE(error.find("redis://HOST:PORT"), std::string::npos) << bad;
  }
}

TEST(DirectoryUrl, ANodeOnAllInterfacesMustSayWhereClientsReachIt) {
  ServerConfig config;
  config.directory = "redis://127.0.0.1:6379";
  EXPECT_NE(CheckServerConfig(config).find("publicAddress"), std::string::npos);
  config.publicAddress = "node1.example";
  EXPECT_EQ(CheckServerConfig(config), "");
  config.directory = "redis://nowhere";
  EXPECT_NE(CheckServerConfig(config), "");
}

TEST(DirectoryUrl, ANodesRoomsReadBackAsTheyWereStored) {
  ShardRoomList rooms;
  ListedRoom room;
  room.info = {"Dust", 8, 3, false, {}};
  room.info.lobbyProperties.Set("map", Value(std::string("dust")));
  room.lobbyKeys = {"map"};
  room.isFull = true;
  rooms.lobbies["1.0/eu"].roomCount = 2;
  rooms.lobbies["1.0/eu"].rooms.push_back(room);
  rooms.playersByVersion["1.0"] = 5;
  ShardRoomList back;
  ASSERT_TRUE(DecodeNodeRooms(EncodeNodeRooms(rooms), back));
  ASSERT_EQ(back.lobbies.size(), 1u);
  const auto& lobby = back.lobbies["1.0/eu"];
  EXPECT_EQ(lobby.roomCount, 2);
  ASSERT_EQ(lobby.rooms.size(), 1u);
  EXPECT_EQ(lobby.rooms[0].info.name, "Dust");
  EXPECT_EQ(lobby.rooms[0].info.playerCount, 3);
  EXPECT_FALSE(lobby.rooms[0].info.isOpen);
  EXPECT_TRUE(lobby.rooms[0].isFull);
  EXPECT_EQ(lobby.rooms[0].lobbyKeys, std::vector<std::string>{"map"});
  EXPECT_EQ(back.playersByVersion["1.0"], 5);
  const std::string bytes = EncodeNodeRooms(rooms);
  EXPECT_FALSE(DecodeNodeRooms(bytes.substr(0, bytes.size() - 1), back));
  EXPECT_FALSE(DecodeNodeRooms(bytes + "x", back));
}

// Two nodes, the second of two shards: every lobby lists the rooms of both, and
// a join on the node that does not hold the room lands in it.
TEST(Directory, EveryLobbyListsTheRegionsRoomsAndAJoinOnTheWrongNodeLandsInTheRoom) {
  REQUIRE_REDIS();
  RedisServer redis;
  ASSERT_TRUE(redis.ok());
  UdpRoomServer a(NodeConfig(redis), 1);
  UdpRoomServer b(NodeConfig(redis), 2);
  ASSERT_TRUE(a.ok()) << a.error();
  ASSERT_TRUE(b.ok()) << b.error();

  Player alice(a.port(), "Alice");
  Player bob(b.port(), "Bob");
  ASSERT_TRUE(alice.welcomed && bob.welcomed);
  ASSERT_TRUE(alice.Join("alpha", JoinMode::Create));
  ASSERT_TRUE(bob.Join("beta", JoinMode::Create));
  EXPECT_TRUE(alice.redirects.empty()) << "a new name is made where it was asked for";

  Player watchA(a.port(), "WatchA");
  Player watchB(b.ports().back(), "WatchB");
  EXPECT_TRUE(watchA.Lists({"alpha", "beta"}));
  EXPECT_TRUE(watchB.Lists({"alpha", "beta"}));

  Player carol(b.port(), "Carol");
  JoinFailedMsg failed;
  const auto joined = carol.Join("alpha", JoinMode::Join, &failed);
  ASSERT_TRUE(joined) << failed.message;
  ASSERT_FALSE(carol.redirects.empty());
  EXPECT_EQ(carol.redirects.back().host, "127.0.0.1");
  EXPECT_EQ(carol.redirects.back().port, a.port());
  EXPECT_EQ(joined->localActor, 2);
  ASSERT_EQ(joined->members.size(), 2u);
  EXPECT_EQ(joined->members[0].nickname, "Alice");

  // A name nobody holds is not found on any node.
  Player dave(b.port(), "Dave");
  EXPECT_FALSE(dave.Join("gamma", JoinMode::Join, &failed));
  EXPECT_EQ(failed.code, JoinErrorCode::RoomNotFound);
  EXPECT_TRUE(dave.redirects.empty());
}

// The game's client library follows a redirect to another node as it follows
// one to another shard: the game sees one connection and the join's outcome.
TEST(Directory, TheClientLibraryFollowsARedirectToAnotherNode) {
  REQUIRE_REDIS();
  RedisServer redis;
  ASSERT_TRUE(redis.ok());
  UdpRoomServer a(NodeConfig(redis), 1);
  UdpRoomServer b(NodeConfig(redis), 1);
  ASSERT_TRUE(a.ok() && b.ok());
  Player alice(a.port(), "Alice");
  ASSERT_TRUE(alice.Join("alpha", JoinMode::Create));

  engine::Engine engine;
  ClientSettings settings;
  settings.regions = {{"eu", "127.0.0.1:" + std::to_string(b.port())}};
  settings.transportFactory = [] { return CreateEnetClientTransport(5000); };
  settings.nickname = "Bob";
  auto& client = engine.AddSubsystem<NetClient>(&engine, settings);
  client.ConnectToRegion("eu", "vantorq-directory");
  bool asked = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!client.inRoom() && std::chrono::steady_clock::now() < end) {
    engine.Frame(0.01);
    alice.client->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (client.isConnected() && !asked) asked = client.JoinRoom("alpha");
  }
  ASSERT_TRUE(client.inRoom());
  EXPECT_EQ(client.currentRoom()->name(), "alpha");
  EXPECT_EQ(client.currentRoom()->playerCount(), 2);
  EXPECT_EQ(client.localPlayer()->actorNumber(), 2);
}

// Creators of one name on two nodes at once end up in one room, whichever node
// claimed the name first; a room left empty frees its name for any node.
TEST(Directory, TwoCreatorsOfOneNameOnTwoNodesMeetInOneRoom) {
  REQUIRE_REDIS();
  RedisServer redis;
  ASSERT_TRUE(redis.ok());
  UdpRoomServer a(NodeConfig(redis), 1);
  UdpRoomServer b(NodeConfig(redis), 1);
  ASSERT_TRUE(a.ok() && b.ok());
  for (const std::string room : {"duel1", "duel2", "duel3", "duel4"}) {
    Player first(a.port(), "First");
    Player second(b.port(), "Second");
    ASSERT_TRUE(first.welcomed && second.welcomed);
    first.client->Send(JoinRoomMsg{JoinMode::JoinOrCreate, room, {}});
    const auto secondJoined = second.Join(room, JoinMode::JoinOrCreate);
    first.client->received.clear();  // its join was sent already: Join() sends it again only after a redirect
    std::optional<JoinedRoomMsg> firstJoined;
    first.client->PumpUntil([&] {
      for (auto& m : first.client->received) {
        if (auto* j = std::get_if<JoinedRoomMsg>(&m)) firstJoined = *j;
        if (auto* r = std::get_if<RedirectMsg>(&m)) {
          first.redirects.push_back(*r);
          return true;
        }
      }
      return firstJoined.has_value();
    });
    if (!firstJoined && !first.redirects.empty()) {
      first.client = std::make_unique<RawEnetClient>();
      ASSERT_TRUE(first.Greet(first.redirects.back().port));
      first.client->Send(JoinRoomMsg{JoinMode::JoinOrCreate, room, {}});
      firstJoined = first.client->WaitFor<JoinedRoomMsg>();
    }
    ASSERT_TRUE(firstJoined && secondJoined) << room;
    EXPECT_NE(firstJoined->created, secondJoined->created) << room << ": one made it, the other joined it";
    EXPECT_EQ(first.redirects.size() + second.redirects.size(), 1u) << room;
    const auto& later = firstJoined->created ? *secondJoined : *firstJoined;
    EXPECT_EQ(later.members.size(), 2u) << room;
  }
}

// A node that dies renews nothing: its rooms leave the other lobbies within the
// time-to-live, and their names are free to be made again.
TEST(Directory, AKilledNodesRoomsLeaveEveryLobbyWithinTheTimeToLive) {
  REQUIRE_REDIS();
  RedisServer redis;
  ASSERT_TRUE(redis.ok());
  UdpRoomServer a(NodeConfig(redis), 1);
  ASSERT_TRUE(a.ok());
  testing_support::TempFolder folder("vantorq-directory-kill");
  const auto config = folder.path() / "server.json";
  std::ofstream(config) << R"({"regions": ["eu"], "lobbyUpdateIntervalSeconds": 0.1, "directoryTtlSeconds": )"
                        << kTtlSeconds << "}";
  const int port = testing_support::FreeUdpPort();
  testing_support::Child node({VANTORQ_SERVER_BINARY, "--config", config.string(), "--address", "127.0.0.1", "--port",
                               std::to_string(port), "--shards", "1", "--directory", redis.url()},
                              folder.path() / "node.txt");
  Player mallory(port, "Mallory");
  ASSERT_TRUE(mallory.welcomed) << testing_support::ReadFile(folder.path() / "node.txt");
  ASSERT_TRUE(mallory.Join("doomed", JoinMode::Create));
  Player watch(a.port(), "Watch");
  ASSERT_TRUE(watch.Lists({"doomed"}));

  node.Kill();
  // The time-to-live, then a read of the region and a lobby push.
  EXPECT_TRUE(watch.Lists({}, kTtlSeconds + 1.0 + 1.0));
  Player again(a.port(), "Again");
  const auto remade = again.Join("doomed", JoinMode::JoinOrCreate);
  ASSERT_TRUE(remade);
  EXPECT_TRUE(remade->created);
  EXPECT_TRUE(again.redirects.empty());
}

// Redis goes away: each node serves its own rooms and lists only those, says so
// once, and registers again when Redis is back (empty, as after a restart).
TEST(Directory, NodesKeepServingWhileRedisIsAwayAndRegisterAgainWhenItIsBack) {
  REQUIRE_REDIS();
  RedisServer redis;
  ASSERT_TRUE(redis.ok());
  engine::ScopedLogCapture log;
  UdpRoomServer a(NodeConfig(redis), 1);
  UdpRoomServer b(NodeConfig(redis), 1);
  ASSERT_TRUE(a.ok() && b.ok());
  Player alice(a.port(), "Alice");
  ASSERT_TRUE(alice.Join("steady", JoinMode::Create));
  Player watch(b.port(), "Watch");
  ASSERT_TRUE(watch.Lists({"steady"}));

  redis.Stop();
  EXPECT_TRUE(watch.Lists({}));
  Player bob(a.port(), "Bob");
  const auto joined = bob.Join("steady", JoinMode::Join);
  ASSERT_TRUE(joined) << "the node still serves its rooms";
  EXPECT_EQ(joined->members.size(), 2u);
  Player carol(b.port(), "Carol");
  const auto made = carol.Join("offline", JoinMode::Create);
  ASSERT_TRUE(made) << "and makes new ones";
  // Some reconnection attempts fail meanwhile; the outage is said once a node.
  watch.client->PumpUntil([] { return false; }, 1.5);
  EXPECT_EQ(log.Count("room-server: directory unreachable"), 2);

  ASSERT_TRUE(redis.Start());
  Player watchA(a.port(), "WatchA");
  EXPECT_TRUE(watchA.Lists({"steady", "offline"}));
  EXPECT_TRUE(watch.Lists({"steady", "offline"}));
  EXPECT_EQ(log.Count("room-server: directory back"), 2);
  // The claims are back too: a create of a taken name on the other node joins it.
  Player dave(a.port(), "Dave");
  const auto met = dave.Join("offline", JoinMode::JoinOrCreate);
  ASSERT_TRUE(met);
  EXPECT_FALSE(met->created);
  EXPECT_EQ(dave.redirects.size(), 1u);
}

// A Redis that asks for a password is given the one of the password file; a
// node without it, or with another, does not start.
TEST(Directory, ANodeGivesRedisThePasswordOfItsFile) {
  REQUIRE_REDIS();
  RedisServer redis("s3cret-of-the-test");
  ASSERT_TRUE(redis.ok());
  testing_support::TempFolder folder("vantorq-directory-password");
  const auto right = folder.path() / "right";
  const auto wrong = folder.path() / "wrong";
  std::ofstream(right) << "s3cret-of-the-test\n";
  std::ofstream(wrong) << "guess\n";
  ServerConfig config = NodeConfig(redis);
  config.directoryPasswordFile = right.string();
  UdpRoomServer a(config, 1);
  UdpRoomServer b(config, 1);
  ASSERT_TRUE(a.ok()) << a.error();
  ASSERT_TRUE(b.ok()) << b.error();
  Player alice(a.port(), "Alice");
  ASSERT_TRUE(alice.Join("locked", JoinMode::Create));
  Player watch(b.port(), "Watch");
  EXPECT_TRUE(watch.Lists({"locked"}));

  for (const std::string& file : {wrong.string(), std::string()}) {
    config.directoryPasswordFile = file;
    UdpRoomServer refused(config, 1);
    EXPECT_FALSE(refused.ok()) << file;
    EXPECT_NE(refused.error().find("cannot reach the directory"), std::string::npos) << refused.error();
    EXPECT_EQ(refused.error().find("s3cret"), std::string::npos) << "the password is never said";
  }
}

TEST(Directory, ABadOrUnreachableDirectoryEndsTheServerWithAMessage) {
  testing_support::TempFolder folder("vantorq-directory-bad");
  const auto log = folder.path() / "server.txt";
  const std::string port = std::to_string(testing_support::FreeUdpPort());
  struct Case {
    std::string directory;
    int exitCode;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:6379", 2, "expected redis://HOST:PORT"},
      {"redis://127.0.0.1", 2, "expected redis://HOST:PORT"},
      {"redis://127.0.0.1:" + std::to_string(FreeTcpPort()), 1, "cannot reach the directory"},
  };
  for (const Case& c : cases) {
    testing_support::Child server({VANTORQ_SERVER_BINARY, "--config", VANTORQ_SERVER_CONFIG, "--address", "127.0.0.1",
                                   "--port", port, "--shards", "1", "--directory", c.directory},
                                  log);
    EXPECT_EQ(server.Wait(30.0), c.exitCode) << c.directory;
    EXPECT_NE(testing_support::ReadFile(log).find(c.says), std::string::npos)
        << c.directory << ": " << testing_support::ReadFile(log);
  }
}

}  // namespace
}  // namespace net::test
