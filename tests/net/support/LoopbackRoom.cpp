// LoopbackRoom: server, clients and the manual clock of the multiplayer tests.
#include "tests/net/support/LoopbackRoom.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace net::test {

bool Recorder::Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

void TestMover::OnSerializeView(NetStream& stream, const MessageInfo& info) {
  if (stream.isWriting()) {
    stream.SendNext(position);
    return;
  }
  received.push_back(stream.ReceiveVector3());
  infos.push_back(info);
}

namespace {

// The test template: a root with a NetView observing a TestMover, and call handlers
// that write what they got into the peer's call list.
void RegisterTemplates(TestPeer& peer) {
  peer.engine->templates().Register("Soldier", [&peer](engine::Engine& e) {
    engine::GameObject* root = e.CreateObject("Soldier");
    auto* view = root->AddComponent<NetView>();
    auto* mover = root->AddComponent<TestMover>();
    view->SetObserved(mover);
    view->synchronization = ViewSynchronization::Unreliable;
    view->RegisterTypedCall<std::string>("Say", [&peer](const std::string& text, const MessageInfo& info) {
      peer.calls.push_back("Say " + text + " from " + std::to_string(info.senderActor));
    });
    return root;
  });
}

}  // namespace

ServerConfig LoopbackRoom::DefaultConfig() {
  ServerConfig config;
  config.regions = {"eu", "us"};
  config.lobbyUpdateIntervalSeconds = 0.0;
  return config;
}

int LoopbackRoom::DefaultShards() {
  const char* text = std::getenv("VANTORQ_TEST_SHARDS");
  return text != nullptr ? std::max(1, std::atoi(text)) : 1;
}

std::string LoopbackRoom::ShardAddress(int shard) const {
  return shardCount > 1 ? "loop-eu:" + std::to_string(kFirstShardPort + shard) : std::string("loop-eu");
}

LoopbackRoom::LoopbackRoom(LinkConditions conditions, ServerConfig config, int shards)
    : network(clock, conditions), shardCount(shards) {
  clock.Set(1000000);
  serverConfig = std::move(config);
  serverAddress = ShardAddress(0);
  StartShards();
  prefsFolder = std::filesystem::temp_directory_path() / ("vantorq-net-test-" + std::to_string(std::random_device{}()));
  prefs = std::make_unique<engine::Prefs>(prefsFolder, "client.prefs");
  regionStore = std::make_unique<PrefsRegionStore>(*prefs);
}

void LoopbackRoom::StartShards() {
  std::vector<int> ports;
  if (shardCount > 1) {
    for (int i = 0; i < shardCount; ++i) ports.push_back(kFirstShardPort + i);
    exchange = std::make_unique<ShardExchange>(shardCount);
  }
  serverTransport = network.Listen(ShardAddress(0));
  server = std::make_unique<RoomServer>(*serverTransport, clock, serverConfig, ShardLink{0, ports, exchange.get()});
  for (int i = 1; i < shardCount; ++i) {
    shardTransports.push_back(network.Listen(ShardAddress(i)));
    shardServers.push_back(std::make_unique<RoomServer>(*shardTransports.back(), clock, serverConfig,
                                                        ShardLink{i, ports, exchange.get()}));
  }
}

LoopbackRoom::~LoopbackRoom() {
  peers.clear();
  shardServers.clear();
  server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(prefsFolder, ignored);
}

TestPeer& LoopbackRoom::AddPeer(const std::string& nickname, std::vector<RegionAddress> regions) {
  auto peer = std::make_unique<TestPeer>();
  peer->engine = std::make_unique<engine::Engine>();
  ClientSettings settings;
  for (auto& region : regions) {
    if (region.address == "loop-eu") region.address = serverAddress;
  }
  settings.regions = std::move(regions);
  settings.transportFactory = [this, nickname] {
    auto transport = network.CreateClient(nickname);
    return wrapTransport ? wrapTransport(std::move(transport)) : std::move(transport);
  };
  settings.regionStore = regionStore.get();
  settings.nickname = nickname;
  peer->client = &peer->engine->AddSubsystem<NetClient>(peer->engine.get(), settings, &clock);
  peer->client->AddCallbackTarget(&peer->recorder);
  RegisterTemplates(*peer);
  peers.push_back(std::move(peer));
  return *peers.back();
}

TestPeer& LoopbackRoom::Connected(const std::string& nickname, const std::string& version) {
  TestPeer& peer = AddPeer(nickname);
  peer.client->ConnectToRegion("eu", version);
  RunUntil([&] { return peer.client->isConnected(); });
  return peer;
}

TestPeer& LoopbackRoom::InRoom(const std::string& nickname, const std::string& room, RoomOptions options) {
  TestPeer& peer = Connected(nickname);
  peer.client->JoinOrCreateRoom(room, options);
  RunUntil([&] { return peer.client->inRoom(); });
  return peer;
}

void LoopbackRoom::RestartServer(double downSeconds) {
  server->Shutdown();
  for (auto& shard : shardServers) shard->Shutdown();
  RunFor(0.2);
  shardServers.clear();
  shardTransports.clear();
  server.reset();
  serverTransport.reset();
  exchange.reset();
  RunFor(downSeconds);
  StartShards();
}

size_t LoopbackRoom::RoomCount() const {
  size_t rooms = server ? server->stats().rooms : 0;
  for (const auto& shard : shardServers) rooms += shard->stats().rooms;
  return rooms;
}

void LoopbackRoom::Step(double seconds) {
  clock.AdvanceSeconds(seconds);
  if (server) server->Service();
  for (auto& shard : shardServers) shard->Service();
  for (auto& peer : peers) peer->engine->Frame(seconds);
}

bool LoopbackRoom::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  for (double t = 0; t < maxSeconds && !done(); t += 1.0 / 60.0) Step();
  return done();
}

void LoopbackRoom::RunFor(double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 60.0) Step();
}

}  // namespace net::test
