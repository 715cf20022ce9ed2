// Tests of the loopback network: order, loss, delay and the same run every time.
#include <gtest/gtest.h>

#include "net/transport/LoopbackNetwork.h"

namespace net {
namespace {

struct Pair {
  engine::ManualClock clock;
  LoopbackNetwork network;
  std::unique_ptr<ServerTransport> server;
  std::unique_ptr<ClientTransport> client;
  PeerId peer = 0;
  explicit Pair(LinkConditions conditions) : network(clock, conditions) {
    server = network.Listen("s");
    client = network.CreateClient();
    client->Connect("s");
    clock.AdvanceSeconds(1.0);
    std::vector<TransportEvent> events;
    server->Poll(events, 0);
    peer = events.at(0).peer;
    client->Poll(events, 0);
  }
  std::vector<uint8_t> Received(double seconds) {
    std::vector<uint8_t> got;
    for (int i = 0; i < static_cast<int>(seconds * 100); ++i) {
      clock.AdvanceSeconds(0.01);
      std::vector<TransportEvent> events;
      client->Poll(events, 0);
      for (auto& e : events) {
        if (e.kind == TransportEvent::Kind::Received) got.push_back(e.bytes.at(0));
      }
    }
    return got;
  }
};

TEST(LoopbackNetwork, ReliablePacketsArriveInOrderDespiteLossJitterAndReordering) {
  Pair pair({30.0, 40.0, 50.0, true, 3});
  for (uint8_t i = 0; i < 100; ++i) pair.server->Send(pair.peer, {i}, Delivery::Reliable);
  auto got = pair.Received(1.0);
  ASSERT_EQ(got.size(), 100u);
  for (uint8_t i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
}

TEST(LoopbackNetwork, UnreliablePacketsAreLostAndReorderedTheSameWayEveryRun) {
  auto run = [] {
    Pair pair({30.0, 40.0, 25.0, true, 11});
    for (uint8_t i = 0; i < 100; ++i) pair.server->Send(pair.peer, {i}, Delivery::Unreliable);
    return pair.Received(1.0);
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_LT(first.size(), 95u);
  EXPECT_GT(first.size(), 55u);
  EXPECT_FALSE(std::is_sorted(first.begin(), first.end())) << "some overtook others";
}

TEST(LoopbackNetwork, NothingArrivesBeforeTheDelay) {
  Pair pair({50.0, 0.0, 0.0, false, 1});
  pair.server->Send(pair.peer, {1}, Delivery::Reliable);
  EXPECT_TRUE(pair.Received(0.04).empty());
  EXPECT_EQ(pair.Received(0.02).size(), 1u);
}

TEST(LoopbackNetwork, ConnectingToNoServerEndsInADisconnect) {
  engine::ManualClock clock;
  LoopbackNetwork network(clock);
  auto client = network.CreateClient();
  client->Connect("nowhere");
  std::vector<TransportEvent> events;
  client->Poll(events, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TransportEvent::Kind::Disconnected);
  EXPECT_EQ(events[0].reason, "no server at nowhere");
}

}  // namespace
}  // namespace net
