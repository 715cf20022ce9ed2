// The room server under overload, over UDP on 127.0.0.1: more states of a stream
// arrive within a tick than a recipient can use, and a call rides with each.
// Every call arrives; the states are shed oldest first and the stats count them.
// Every wait is for a condition, bounded; nothing is timed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "engine/core/Clock.h"
#include "net/protocol/Messages.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"
#include "tests/support/FreePort.h"

namespace net {
namespace {

using testing_support::FreeUdpPort;

// A client that speaks the protocol itself and keeps what it was sent.
struct Member {
  std::unique_ptr<ClientTransport> transport = CreateEnetClientTransport(5000);
  int32_t actor = 0;
  struct State {
    uint8_t tag = 0;      // the payload's one byte
    double sentAt = 0.0;  // its send time, read near the room clock of the test
  };
  std::vector<State> states;
  std::vector<CallEventMsg> calls;

  void Send(const std::vector<uint8_t>& bytes, Delivery delivery = Delivery::Reliable) {
    transport->Send(bytes, delivery);
    transport->Flush();
  }
  void Take() {
    std::vector<TransportEvent> events;
    transport->Poll(events, 0);
    for (auto& e : events) {
      if (e.kind == TransportEvent::Kind::Connected) Send(Encode(HelloMsg{"shed-test", "eu", "member", 0, ""}));
      if (e.kind != TransportEvent::Kind::Received) continue;
      auto decoded = DecodeServerMessage(e.bytes);
      ASSERT_TRUE(decoded.message.has_value());
      if (std::holds_alternative<WelcomeMsg>(*decoded.message)) {
        JoinRoomMsg join;
        join.roomName = "overload";
        Send(Encode(join));
      } else if (auto* joined = std::get_if<JoinedRoomMsg>(&*decoded.message)) {
        actor = joined->localActor;
      } else if (auto* state = std::get_if<StateEventMsg>(&*decoded.message)) {
        ASSERT_EQ(state->state.payload.size(), 1u);
        states.push_back({state->state.payload[0], FromStateClock(state->state.sendClock, 100.0)});
      } else if (auto* call = std::get_if<CallEventMsg>(&*decoded.message)) {
        calls.push_back(*call);
      }
    }
    transport->Flush();
  }
};

TEST(StateShedding, AnOverloadedRoomKeepsEveryCallAndShedsTheOlderStatesOfAStream) {
  ServerConfig config;
  config.address = "127.0.0.1";
  config.port = FreeUdpPort();
  config.regions = {"eu"};
  config.networkTickMs = 50;  // long ticks: a burst of states waits for one flush
  config.limits.callBurst = 1000;
  auto transport = CreateEnetServerTransport({config.address, config.port, 8, 5000});
  ASSERT_NE(transport, nullptr);
  engine::SteadyClock clock;
  RoomServer server(*transport, clock, config);
  Member sender, receiver;
  const auto pumpUntil = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      server.Service(1);
      sender.Take();
      receiver.Take();
    }
    return done();
  };
  const std::string address = "127.0.0.1:" + std::to_string(config.port);
  ASSERT_TRUE(sender.transport->Connect(address));
  ASSERT_TRUE(pumpUntil([&] { return sender.actor != 0; }));
  ASSERT_TRUE(receiver.transport->Connect(address));
  ASSERT_TRUE(pumpUntil([&] { return receiver.actor != 0; }));
  const int32_t view = sender.actor * kViewIdsPerActor + 1;
  sender.Send(Encode(InstantiateMsg{"Soldier", {}, {1, 0, 0, 0}, {view}}));
  ASSERT_TRUE(pumpUntil([&] { return server.stats().messagesRelayed >= 1; }));

  // Bursts of a state and a call each, all within a few ticks.
  const int bursts = 6, perBurst = 40;
  for (int b = 0; b < bursts; ++b) {
    for (int i = 0; i < perBurst; ++i) {
      const int n = b * perBurst + i;
      const std::vector<uint8_t> payload{static_cast<uint8_t>(n)};
      sender.transport->Send(Encode(StateMsg{view, ToStateClock(10.0 + n / 8.0), payload}), Delivery::Unreliable);
      sender.transport->Send(Encode(CallMsg{view, CallTarget::Others, "Shot", {Value(int32_t{n})}}),
                             Delivery::Reliable);
    }
    sender.transport->Flush();
    pumpUntil([&] { return server.stats().messagesReceived >= static_cast<uint64_t>(5 + (b + 1) * perBurst * 2); });
  }
  const int sent = bursts * perBurst;
  ASSERT_TRUE(pumpUntil([&] {
    return receiver.calls.size() == static_cast<size_t>(sent) &&
           receiver.states.size() + server.stats().statesShed == static_cast<size_t>(sent);
  })) << receiver.calls.size()
      << " calls, " << receiver.states.size() << " states, " << server.stats().statesShed << " shed";
  for (int n = 0; n < sent; ++n) EXPECT_EQ(*receiver.calls[static_cast<size_t>(n)].args.at(0).AsInt(), n);
  // Each tick kept its newest state: what arrived is in order and ends with the last.
  EXPECT_GT(server.stats().statesShed, 0u);
  ASSERT_FALSE(receiver.states.empty());
  for (size_t i = 1; i < receiver.states.size(); ++i) {
    EXPECT_LT(receiver.states[i - 1].tag, receiver.states[i].tag);
  }
  EXPECT_EQ(receiver.states.back().tag, static_cast<uint8_t>(sent - 1));
  EXPECT_EQ(receiver.states.back().sentAt, 10.0 + (sent - 1) / 8.0);
}

}  // namespace
}  // namespace net
