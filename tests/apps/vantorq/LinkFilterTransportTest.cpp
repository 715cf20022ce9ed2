// The bad link of --bad-link over a recording transport: packets wait their delay
// both ways, reliable ones keep their order and are never dropped, unreliable
// ones are dropped at the given rate.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "apps/vantorq/LinkFilterTransport.h"

namespace {

// The real transport's place: records what is sent, hands over what is queued.
struct Recorder : net::ClientTransport {
  std::vector<std::vector<uint8_t>>* sent;
  std::vector<net::TransportEvent>* arriving;
  Recorder(std::vector<std::vector<uint8_t>>* s, std::vector<net::TransportEvent>* a) : sent(s), arriving(a) {}
  bool Connect(const std::string&) override { return true; }
  void Poll(std::vector<net::TransportEvent>& events, int) override {
    for (auto& event : *arriving) events.push_back(std::move(event));
    arriving->clear();
  }
  void Send(const std::vector<uint8_t>& bytes, net::Delivery) override { sent->push_back(bytes); }
  void Disconnect() override {}
  void Flush() override {}
  uint64_t bytesSent() const override { return 0; }
  uint64_t bytesReceived() const override { return 0; }
};

net::TransportEvent Packet(uint8_t value, net::Delivery delivery) {
  net::TransportEvent event;
  event.bytes = {value};
  event.delivery = delivery;
  return event;
}

}  // namespace

TEST(LinkFilterTransport, PacketsWaitTheirDelayBothWaysAndReliableOnesKeepTheirOrder) {
  std::vector<std::vector<uint8_t>> sent;
  std::vector<net::TransportEvent> arriving;
  auto link = CreateLinkFilterTransport(std::make_unique<Recorder>(&sent, &arriving), {300.0, 100.0, 0.0});
  for (uint8_t i = 0; i < 20; ++i) link->Send({i}, net::Delivery::Reliable);
  for (uint8_t i = 0; i < 20; ++i) arriving.push_back(Packet(i, net::Delivery::Reliable));
  std::vector<net::TransportEvent> received;
  link->Poll(received, 0);
  EXPECT_TRUE(sent.empty());  // 200 ms at least: nothing is through at once
  EXPECT_TRUE(received.empty());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((sent.size() < 20 || received.size() < 20) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    link->Poll(received, 0);
  }
  ASSERT_EQ(sent.size(), 20u);
  ASSERT_EQ(received.size(), 20u);
  for (uint8_t i = 0; i < 20; ++i) {
    EXPECT_EQ(sent[i], std::vector<uint8_t>{i});
    EXPECT_EQ(received[i].bytes, std::vector<uint8_t>{i});
  }
}

TEST(LinkFilterTransport, OnlyUnreliablePacketsAreLost) {
  std::vector<std::vector<uint8_t>> sent;
  std::vector<net::TransportEvent> arriving;
  auto link = CreateLinkFilterTransport(std::make_unique<Recorder>(&sent, &arriving), {0.0, 0.0, 100.0});
  link->Send({1}, net::Delivery::Unreliable);
  link->Send({2}, net::Delivery::Reliable);
  arriving.push_back(Packet(3, net::Delivery::Unreliable));
  arriving.push_back(Packet(4, net::Delivery::Reliable));
  std::vector<net::TransportEvent> received;
  link->Poll(received, 0);
  link->Poll(received, 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::vector<uint8_t>{2});
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].bytes, std::vector<uint8_t>{4});
}
