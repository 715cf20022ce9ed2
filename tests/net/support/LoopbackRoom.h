// LoopbackRoom: the usual fixture of the multiplayer tests: a room server and
// several clients, each with its own engine, on one loopback network and one
// manual clock, stepped together frame by frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "net/server/RoomServer.h"
#include "net/server/ShardExchange.h"
#include "net/transport/LoopbackNetwork.h"

namespace net::test {

// Writes every callback as a short line, for asserting order.
class Recorder : public NetCallbacks {
 public:
  std::vector<std::string> lines;
  std::vector<PropertyTable> roomChanges;
  std::vector<std::pair<int, PropertyTable>> playerChanges;
  void OnConnectedToMaster() override { lines.push_back("connected"); }
  void OnConnectionFailed(const std::string& r) override { lines.push_back("connection failed: " + r); }
  void OnDisconnected(const std::string& r) override { lines.push_back("disconnected: " + r); }
  void OnCreatedRoom() override { lines.push_back("created"); }
  void OnJoinedRoom() override { lines.push_back("joined"); }
  void OnCreateRoomFailed(int code, const std::string& m) override {
    lines.push_back("create failed " + std::to_string(code) + ": " + m);
  }
  void OnJoinRoomFailed(int code, const std::string& m) override {
    lines.push_back("join failed " + std::to_string(code) + ": " + m);
  }
  void OnLeftRoom() override { lines.push_back("left"); }
  void OnPlayerEnteredRoom(NetPlayer& p) override { lines.push_back("entered " + std::to_string(p.actorNumber())); }
  void OnPlayerLeftRoom(NetPlayer& p) override { lines.push_back("left " + std::to_string(p.actorNumber())); }
  void OnRoomPropertiesChanged(const PropertyTable& changed) override { roomChanges.push_back(changed); }
  void OnPlayerPropertiesChanged(NetPlayer& p, const PropertyTable& changed) override {
    playerChanges.emplace_back(p.actorNumber(), changed);
  }
  void OnMasterClientSwitched(NetPlayer& p) override { lines.push_back("master " + std::to_string(p.actorNumber())); }
  void OnConnectionInterrupted(const std::string& r) override { lines.push_back("interrupted: " + r); }
  void OnServerShutdown(const std::string& d) override { lines.push_back("server shutdown: " + d); }
  void OnConnectionResumed() override { lines.push_back("resumed"); }
  void OnRoomRejoined() override { lines.push_back("rejoined"); }
  bool Has(const std::string& line) const;
};

// Streams a position; on other clients, remembers what arrived.
class TestMover : public engine::Component, public NetObserved {
 public:
  engine::Vector3 position{0.0f};
  std::vector<engine::Vector3> received;
  std::vector<MessageInfo> infos;
  void OnSerializeView(NetStream& stream, const MessageInfo& info) override;
};

// The best region kept in a preferences store, as the game keeps it.
inline constexpr const char* kBestRegionKey = "NetBestRegion";
class PrefsRegionStore : public RegionStore {
 public:
  explicit PrefsRegionStore(engine::Prefs& prefs) : prefs_(prefs) {}
  std::string Load() const override { return prefs_.GetString(kBestRegionKey, ""); }
  void Save(const std::string& region) override {
    prefs_.SetString(kBestRegionKey, region);
    prefs_.Save();
  }
  void Forget() override {
    prefs_.DeleteKey(kBestRegionKey);
    prefs_.Save();
  }

 private:
  engine::Prefs& prefs_;
};

struct TestPeer {
  std::unique_ptr<engine::Engine> engine;
  NetClient* client = nullptr;
  Recorder recorder;
  std::vector<std::string> calls;  // "method arg0 from actor"
};

class LoopbackRoom {
 public:
  static constexpr const char* kVersion = "vantorqV1m";
  static constexpr int kFirstShardPort = 5055;
  explicit LoopbackRoom(LinkConditions conditions = {20.0, 0.0, 0.0, false, 1}, ServerConfig config = DefaultConfig(),
                        int shards = DefaultShards());
  ~LoopbackRoom();

  static ServerConfig DefaultConfig();
  // The server's shard count: VANTORQ_TEST_SHARDS when set (the suite runs once
  // with one shard and once with several), else 1.
  static int DefaultShards();
  // The loopback address of a shard: "loop-eu" for a single shard, else
  // "loop-eu:<port>" (the redirect names the port).
  std::string ShardAddress(int shard) const;
  // Wraps each transport a peer makes (none: the loopback client as it is), for
  // a test that puts faults between a client and the network.
  std::function<std::unique_ptr<ClientTransport>(std::unique_ptr<ClientTransport>)> wrapTransport;
  // A client in its own engine, with the test templates registered.
  TestPeer& AddPeer(const std::string& nickname, std::vector<RegionAddress> regions = {{"eu", "loop-eu"}});
  // A peer connected to region eu (runs frames until it is).
  TestPeer& Connected(const std::string& nickname, const std::string& version = kVersion);
  // Connects and joins-or-creates room, running frames until it is in.
  TestPeer& InRoom(const std::string& nickname, const std::string& room, RoomOptions options = {});

  // Shuts the server down cleanly, then starts a fresh one on the same address
  // (after downSeconds without a server).
  void RestartServer(double downSeconds);

  // The rooms of every shard.
  size_t RoomCount() const;

  void Step(double seconds = 1.0 / 60.0);
  // Steps until done() or the time runs out; returns done().
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0);
  void RunFor(double seconds);

  engine::ManualClock clock;
  LoopbackNetwork network;
  std::unique_ptr<ServerTransport> serverTransport;  // shard 0's
  std::unique_ptr<RoomServer> server;                // shard 0, where clients connect first
  std::string serverAddress;                         // shard 0's address: what "loop-eu" stands for
  int shardCount = 1;
  // Shards 1.. of a server of several, and the queues between them.
  std::unique_ptr<ShardExchange> exchange;
  std::vector<std::unique_ptr<ServerTransport>> shardTransports;
  std::vector<std::unique_ptr<RoomServer>> shardServers;
  ServerConfig serverConfig;
  std::vector<std::unique_ptr<TestPeer>> peers;
  std::filesystem::path prefsFolder;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<PrefsRegionStore> regionStore;

 private:
  void StartShards();
};

}  // namespace net::test
