// Tests of the ENet transports on 127.0.0.1: sends wait for the flush, and what
// one flush carries to one peer shares its datagrams. Every wait is for a
// condition, bounded; nothing is timed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "net/transport/EnetTransport.h"
#include "tests/support/FreePort.h"

namespace net {
namespace {

using testing_support::FreeUdpPort;

struct Link {
  std::unique_ptr<ServerTransport> server;
  std::vector<std::unique_ptr<ClientTransport>> clients;
  std::vector<PeerId> peers;
  std::vector<std::vector<TransportEvent>> got;  // per client, what arrived

  explicit Link(int clientCount, int maxPeers = 8) {
    const int port = FreeUdpPort();
    server = CreateEnetServerTransport({"127.0.0.1", port, maxPeers, 5000});
    EXPECT_NE(server, nullptr);
    got.resize(static_cast<size_t>(clientCount));
    address = "127.0.0.1:" + std::to_string(port);
    for (int i = 0; i < clientCount; ++i) {
      clients.push_back(CreateEnetClientTransport(5000));
      clients.back()->Connect(address);
    }
    PumpUntil([&] {
      peers.clear();
      for (auto& e : serverEvents) {
        if (e.kind == TransportEvent::Kind::Connected) peers.push_back(e.peer);
      }
      size_t connected = 0;
      for (auto& events : got) {
        for (auto& e : events) connected += e.kind == TransportEvent::Kind::Connected ? 1 : 0;
      }
      return peers.size() == clients.size() && connected == clients.size();
    });
    for (auto& events : got) events.clear();
  }
  void ServiceServer() { server->Poll(serverEvents, 1); }
  // Services both sides until done() holds (ten seconds at most); what the
  // clients receive is kept in got.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      ServiceServer();
      for (size_t i = 0; i < clients.size(); ++i) {
        clients[i]->Poll(got[i], 0);
        clients[i]->Flush();
      }
    }
    return done();
  }
  // Until client i has received count messages.
  bool Receive(size_t i, size_t count) {
    return PumpUntil([&] {
      size_t received = 0;
      for (auto& e : got[i]) received += e.kind == TransportEvent::Kind::Received ? 1 : 0;
      return received >= count;
    });
  }
  std::vector<TransportEvent> serverEvents;
  std::string address;
};

std::vector<uint8_t> Message(uint8_t tag) { return std::vector<uint8_t>(33, tag); }

TEST(EnetTransport, ATicksMessagesToOnePeerLeaveInOneDatagramAndOnlyAtTheFlush) {
  Link link(1);
  ASSERT_EQ(link.peers.size(), 1u);
  for (uint8_t i = 0; i < 20; ++i) {
    link.server->Send(link.peers[0], Message(i), i % 5 == 0 ? Delivery::Reliable : Delivery::Unreliable);
  }
  // Servicing the transport does not send what waits for the flush.
  link.ServiceServer();
  EXPECT_GE(link.server->PendingBytes(link.peers[0]), 20u * 33u);
  std::vector<TransportEvent> early;
  link.clients[0]->Poll(early, 0);
  for (auto& e : early) EXPECT_NE(e.kind, TransportEvent::Kind::Received);
  const uint64_t before = link.server->datagramsSent();
  link.server->Flush();
  EXPECT_EQ(link.server->datagramsSent(), before + 1);
  ASSERT_TRUE(link.Receive(0, 20));
  std::vector<uint8_t> reliableTags, unreliableTags;
  for (auto& e : link.got[0]) {
    if (e.kind != TransportEvent::Kind::Received) continue;
    ASSERT_EQ(e.bytes.size(), 33u);
    (e.delivery == Delivery::Reliable ? reliableTags : unreliableTags).push_back(e.bytes[0]);
  }
  EXPECT_EQ(reliableTags, (std::vector<uint8_t>{0, 5, 10, 15}));
  EXPECT_EQ(unreliableTags.size(), 16u);
}

TEST(EnetTransport, MoreThanADatagramHoldsSplitsIntoFewDatagramsAndEveryMessageArrives) {
  Link link(1);
  ASSERT_EQ(link.peers.size(), 1u);
  const uint64_t before = link.server->datagramsSent();
  // 100 messages of 33 bytes and their headers: a few MTU-sized datagrams.
  for (int i = 0; i < 100; ++i) link.server->Send(link.peers[0], Message(static_cast<uint8_t>(i)), Delivery::Reliable);
  link.server->Flush();
  const uint64_t datagrams = link.server->datagramsSent() - before;
  EXPECT_GE(datagrams, 2u);
  EXPECT_LE(datagrams, 6u);
  ASSERT_TRUE(link.Receive(0, 100));
  for (size_t i = 0; i < 100; ++i) EXPECT_EQ(link.got[0][i].bytes.at(0), static_cast<uint8_t>(i));
}

TEST(EnetTransport, OnePacketSentToManyReachesEachAndADisconnectSendsWhatWasQueuedFirst) {
  Link link(3);
  ASSERT_EQ(link.peers.size(), 3u);
  link.server->SendToMany(link.peers, Message(7), Delivery::Reliable);
  link.server->Send(link.peers[2], Message(9), Delivery::Reliable);
  link.server->Disconnect(link.peers[2]);
  link.server->Flush();
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(link.Receive(i, i == 2 ? 2 : 1)) << "client " << i;
    EXPECT_EQ(link.got[i][0].bytes, Message(7));
  }
  EXPECT_EQ(link.got[2][1].bytes, Message(9));
  EXPECT_TRUE(link.PumpUntil([&] { return link.got[2].back().kind == TransportEvent::Kind::Disconnected; }));
}

TEST(EnetTransport, AnAbortThrowsAwayWhatWaitedForTheFlush) {
  Link link(1);
  ASSERT_EQ(link.peers.size(), 1u);
  for (int i = 0; i < 10; ++i) link.server->Send(link.peers[0], Message(1), Delivery::Reliable);
  link.server->Abort(link.peers[0]);
  EXPECT_EQ(link.server->PendingBytes(link.peers[0]), 0u);
  link.server->Flush();
  EXPECT_TRUE(link.PumpUntil(
      [&] { return !link.got[0].empty() && link.got[0].back().kind == TransportEvent::Kind::Disconnected; }));
  for (auto& e : link.got[0]) EXPECT_NE(e.kind, TransportEvent::Kind::Received);
}

// A state is a stream's newest: one waiting for the flush gives way to the next
// of its stream, and above the bound the oldest waiting states go first. Reliable
// messages are never shed.
TEST(EnetTransport, StatesWaitingForTheFlushShedTheOlderOfTheirStreamAndTheOldestOverTheBound) {
  Link link(1);
  ASSERT_EQ(link.peers.size(), 1u);
  const std::span<const PeerId> to(link.peers);
  link.server->SendState(to, Message(1), 100);
  link.server->SendState(to, Message(2), 200);
  link.server->Send(link.peers[0], Message(50), Delivery::Reliable);
  link.server->SendState(to, Message(3), 100);
  link.server->SendState(to, Message(4), 100);
  link.server->Send(link.peers[0], Message(51), Delivery::Reliable);
  EXPECT_EQ(link.server->statesShed(), 2u);
  link.server->Flush();
  ASSERT_TRUE(link.Receive(0, 4));
  std::vector<uint8_t> states, calls;
  for (auto& e : link.got[0]) {
    if (e.kind == TransportEvent::Kind::Received)
      (e.delivery == Delivery::Reliable ? calls : states).push_back(e.bytes[0]);
  }
  std::sort(states.begin(), states.end());
  EXPECT_EQ(states, (std::vector<uint8_t>{2, 4}));
  EXPECT_EQ(calls, (std::vector<uint8_t>{50, 51}));

  // Far more streams than the bound holds: the newest states are what is left.
  link.got[0].clear();
  const int sent = 1000;
  for (int i = 0; i < sent; ++i) {
    link.server->SendState(to, std::vector<uint8_t>(100, static_cast<uint8_t>(i)), 1000 + static_cast<uint64_t>(i));
    if (i % 100 == 0) link.server->Send(link.peers[0], Message(static_cast<uint8_t>(i / 100)), Delivery::Reliable);
  }
  const uint64_t shed = link.server->statesShed() - 2;
  EXPECT_GT(shed, 0u);
  link.server->Flush();
  const size_t kept = sent - shed;
  ASSERT_TRUE(link.Receive(0, kept + 10));
  std::vector<int> keptStates;
  std::vector<uint8_t> reliable;
  for (auto& e : link.got[0]) {
    if (e.kind != TransportEvent::Kind::Received) continue;
    if (e.delivery == Delivery::Reliable)
      reliable.push_back(e.bytes[0]);
    else
      keptStates.push_back(e.bytes[0]);
  }
  EXPECT_EQ(reliable, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(keptStates.size(), kept);
  for (size_t i = 0; i < kept; ++i) EXPECT_EQ(keptStates[i], static_cast<uint8_t>(sent - kept + i)) << i;
}

// A tick's flush comes in parts: a part puts on the wire only what waits for its
// own peers, a run of the slots (on a host of two, one slot each).
TEST(EnetTransport, AFlushOfOnePartSendsOnlyToThePeersOfThatPart) {
  Link link(2, 2);
  ASSERT_EQ(link.peers.size(), 2u);
  const auto partOf = [](PeerId peer) { return static_cast<uint32_t>(peer - 1); };
  for (size_t i = 0; i < 2; ++i) {
    for (uint8_t n = 0; n < 5; ++n) link.server->Send(link.peers[i], Message(n), Delivery::Unreliable);
  }
  link.server->FlushPart(partOf(link.peers[0]), 2);
  EXPECT_EQ(link.server->PendingBytes(link.peers[1]), 5u * 33u);
  ASSERT_TRUE(link.Receive(0, 5));
  for (auto& e : link.got[1]) EXPECT_NE(e.kind, TransportEvent::Kind::Received);
  link.server->FlushPart(partOf(link.peers[1]), 2);
  ASSERT_TRUE(link.Receive(1, 5));
}

// ENet walks only the slots up to the highest in use and a few spare; a burst of
// connections beyond the spare ones still all gets in, and so does a connection
// after the slots below it were freed.
TEST(EnetTransport, AConnectionBurstBeyondTheSpareWalkedSlotsAllGetsInAndFreedSlotsAreTakenAgain) {
  Link link(100, 400);
  EXPECT_EQ(link.peers.size(), 100u);
  for (size_t i = 0; i < 50; ++i) link.clients[i]->Disconnect();
  ASSERT_TRUE(link.PumpUntil([&] {
    size_t gone = 0;
    for (auto& e : link.serverEvents) gone += e.kind == TransportEvent::Kind::Disconnected ? 1 : 0;
    return gone == 50;
  }));
  auto late = CreateEnetClientTransport(5000);
  std::vector<TransportEvent> got;
  ASSERT_TRUE(late->Connect(link.address));
  EXPECT_TRUE(link.PumpUntil([&] {
    late->Poll(got, 0);
    return !got.empty() && got.front().kind == TransportEvent::Kind::Connected;
  }));
}

}  // namespace
}  // namespace net
