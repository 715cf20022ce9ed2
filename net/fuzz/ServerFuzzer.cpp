// Fuzzes the server's message handling: three peers greet a loopback server and
// join one room, then the input is cut into packets, each sent by one of them.
// Input: repeated [peer byte][length byte][that many bytes].
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "net/protocol/Messages.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"

namespace {

struct Harness {
  engine::ManualClock clock;
  net::LoopbackNetwork network{clock};
  std::unique_ptr<net::ServerTransport> serverTransport = network.Listen("fuzz");
  std::unique_ptr<net::RoomServer> server;
  std::vector<std::unique_ptr<net::ClientTransport>> peers;

  Harness() {
    net::ServerConfig config;
    config.regions = {"eu"};
    config.lobbyUpdateIntervalSeconds = 0;
    server = std::make_unique<net::RoomServer>(*serverTransport, clock, config);
    for (int i = 0; i < 3; ++i) {
      peers.push_back(network.CreateClient());
      peers.back()->Connect("fuzz");
    }
    Step();
    for (auto& p : peers) {
      p->Send(net::Encode(net::HelloMsg{"v", "eu", "n", 0, ""}), net::Delivery::Reliable);
      net::JoinRoomMsg join;
      join.roomName = "r";
      join.options.customProperties.Set("MapName", net::Value("City"));
      join.options.lobbyKeys = {"MapName"};
      p->Send(net::Encode(join), net::Delivery::Reliable);
    }
    Step();
  }
  void Step() {
    clock.Advance(10000);
    server->Service();
    std::vector<net::TransportEvent> ignored;
    for (auto& p : peers) p->Poll(ignored, 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  Harness harness;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t peer = data[at] % harness.peers.size();
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    std::vector<uint8_t> packet(data + at + 2, data + at + 2 + length);
    at += 2 + length;
    // Half the packets get a valid frame header, so the bodies reach the handlers.
    if (!packet.empty() && packet[0] % 2 == 0) packet.insert(packet.begin(), net::kProtocolVersion);
    harness.peers[peer]->Send(packet, (length % 3 == 0) ? net::Delivery::Unreliable : net::Delivery::Reliable);
    harness.Step();
  }
  harness.Step();
  return 0;
}
