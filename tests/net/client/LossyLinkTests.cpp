// The client library over a bad real link: a UDP relay that loses 30% of every
// datagram either way (handshakes, resends and acknowledgements alike) and
// delays each by 150 +- 50 ms, so that datagrams also overtake each other. The
// relay's faults follow a fixed seed; every wait is for a condition, bounded by
// a deadline, and nothing is timed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "net/client/NetClient.h"
#include "net/client/NetRoom.h"
#include "net/transport/EnetTransport.h"
#include "tests/net/support/UdpLinkProxy.h"
#include "tests/net/support/UdpRoomServer.h"

namespace net::test {
namespace {

constexpr LinkFaults kBadLink{.delayMs = 150.0, .jitterMs = 50.0, .lossPercent = 30.0, .duplicatePercent = 2.0};

struct Player {
  engine::Engine engine;
  NetClient* client = nullptr;
  explicit Player(const std::string& address, const std::string& nickname) {
    ClientSettings settings;
    settings.regions = {{"eu", address}};
    settings.transportFactory = [] { return CreateEnetClientTransport(); };
    settings.nickname = nickname;
    client = &engine.AddSubsystem<NetClient>(&engine, settings);
  }
};

// Serves every player until done() holds or the deadline passes.
bool RunUntil(std::vector<std::unique_ptr<Player>>& players, const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    for (auto& p : players) p->engine.Frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

ServerConfig TestConfig() {
  ServerConfig config;
  config.regions = {"eu"};
  return config;
}

// Eight players connect and join one room at once over the bad link, each with
// its own relay (its own seed): every one gets in, sees all eight, and stays.
TEST(LossyLink, EveryPlayerGetsIntoTheRoomAtThirtyPercentLossOfEveryDatagram) {
  UdpRoomServer server(TestConfig(), 1);
  ASSERT_TRUE(server.ok()) << server.error();
  constexpr int kPlayers = 8;
  std::vector<std::unique_ptr<UdpLinkProxy>> links;
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < kPlayers; ++i) {
    LinkFaults faults = kBadLink;
    faults.seed = static_cast<uint32_t>(1000 + i);
    links.push_back(std::make_unique<UdpLinkProxy>(server.port(), faults));
    ASSERT_NE(links.back()->port(), 0);
    players.push_back(
        std::make_unique<Player>("127.0.0.1:" + std::to_string(links.back()->port()), "P" + std::to_string(i)));
    ASSERT_TRUE(players.back()->client->ConnectToRegion("eu", "vantorq-lossy-link"));
  }
  std::vector<bool> asked(kPlayers, false);
  auto everyoneSeesEveryone = [&] {
    bool all = true;
    for (int i = 0; i < kPlayers; ++i) {
      NetClient& c = *players[i]->client;
      if (c.isConnected() && !c.inRoom() && !asked[i]) asked[i] = c.JoinOrCreateRoom("Lossy", {});
      all = all && c.inRoom() && c.currentRoom()->playerCount() == kPlayers;
    }
    return all;
  };
  EXPECT_TRUE(RunUntil(players, everyoneSeesEveryone, 60.0));
  for (int i = 0; i < kPlayers; ++i) {
    NetClient& c = *players[i]->client;
    EXPECT_TRUE(c.inRoom()) << "P" << i << " is " << ToString(c.state());
    if (c.inRoom()) {
      EXPECT_EQ(c.currentRoom()->playerCount(), kPlayers) << "P" << i;
    }
  }
  // The links carry the room's traffic a while longer and none of them drops.
  RunUntil(
      players, [] { return false; }, 8.0);
  for (int i = 0; i < kPlayers; ++i) {
    EXPECT_TRUE(players[i]->client->isConnected() && players[i]->client->inRoom()) << "P" << i;
  }
  for (auto& link : links) EXPECT_GT(link->datagramsLost(), 0u);
}

}  // namespace
}  // namespace net::test
