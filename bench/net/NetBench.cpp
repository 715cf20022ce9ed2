// Benchmarks of the multiplayer service: encoding, decoding and relaying the hot messages,
// and one room of ten members relaying a soldier's state on the loopback network.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "net/protocol/Messages.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"

namespace {

const std::vector<uint8_t>& SoldierPayload() {
  static const std::vector<uint8_t> payload = [] {
    net::WireWriter w;
    w.Val(net::Value(engine::Vector3(1, 2, 3)));
    w.Val(net::Value(engine::Vector3(4, 5, 6)));
    w.Val(net::Value(int32_t{3}));
    w.Val(net::Value(false));
    w.Val(net::Value(int32_t{0}));
    return w.raw().Take();
  }();
  return payload;
}

net::StateMsg SoldierState() { return net::StateMsg{1001, net::ToStateClock(12.5), SoldierPayload()}; }

void EncodeState(benchmark::State& state) {
  const net::StateMsg msg = SoldierState();
  for (auto _ : state) benchmark::DoNotOptimize(net::Encode(msg));
}
BENCHMARK(EncodeState);

// A member's side: the state as relayed, decoded in place (the payload is a view).
void DecodeStateEvent(benchmark::State& state) {
  const auto bytes = net::Encode(net::StateEventMsg{3, SoldierState()});
  for (auto _ : state) benchmark::DoNotOptimize(net::DecodeServerMessage(bytes));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(DecodeStateEvent);

// The server's side: a received state relayed as it came, the sender in front.
void RelayStateInPlace(benchmark::State& state) {
  const auto bytes = net::Encode(SoldierState());
  std::vector<uint8_t> out;
  for (auto _ : state) {
    net::EncodeRelayedState(bytes, 3, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(RelayStateInPlace);

void DecodePropertyUpdate(benchmark::State& state) {
  const auto bytes = net::Encode(net::SetPropertiesMsg{
      2, {{"Kills", net::Value(3)}, {"Deaths", net::Value(1)}, {"Ping", net::Value(40)}, {"Team", net::Value(1)}}});
  for (auto _ : state) benchmark::DoNotOptimize(net::DecodeClientMessage(bytes));
}
BENCHMARK(DecodePropertyUpdate);

// One member's state reaching the nine others through the server.
void RoomRelaysAState(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::ManualClock clock;
  net::LoopbackNetwork network(clock);
  auto transport = network.Listen("bench");
  net::ServerConfig config;
  config.regions = {"eu"};
  config.limits.statesPerSecond = 1e12;
  config.limits.stateBurst = 1e12;
  net::RoomServer server(*transport, clock, config);
  std::vector<std::unique_ptr<net::ClientTransport>> members;
  std::vector<net::TransportEvent> events;
  auto step = [&] {
    clock.Advance(1000);
    server.Service();
    for (auto& m : members) {
      events.clear();
      m->Poll(events, 0);
    }
  };
  for (int i = 0; i < 10; ++i) {
    members.push_back(network.CreateClient());
    members.back()->Connect("bench");
    step();
    members.back()->Send(net::Encode(net::HelloMsg{"v", "eu", "m", 0, ""}), net::Delivery::Reliable);
    net::JoinRoomMsg join;
    join.roomName = "room";
    members.back()->Send(net::Encode(join), net::Delivery::Reliable);
    step();
  }
  members[0]->Send(net::Encode(net::InstantiateMsg{"Soldier", {}, {1, 0, 0, 0}, {1001}}), net::Delivery::Reliable);
  step();
  const auto bytes = net::Encode(SoldierState());
  for (auto _ : state) {
    members[0]->Send(bytes, net::Delivery::Unreliable);
    step();
  }
  state.counters["relayed"] =
      benchmark::Counter(static_cast<double>(server.stats().messagesRelayed), benchmark::Counter::kIsRate);
}
BENCHMARK(RoomRelaysAState);

}  // namespace
