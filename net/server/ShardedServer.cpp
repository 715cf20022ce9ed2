// ShardedServer: binding the shards' ports and one service loop per thread.
#include "net/server/ShardedServer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"

namespace net {
namespace {

// How often a shard tells its counts for the metrics and the shed watch.
constexpr int64_t kSampleMicros = 500000;

void LogStats(const RoomServer& server, const ServerTransport& transport, int shard, int shardCount) {
  const ServerStats s = server.stats();
  const std::string where = shardCount > 1 ? "shard=" + std::to_string(shard) + " " : "";
  engine::Log::Info("vantorq-server: stats " + where + "peers=" + std::to_string(s.peers) +
                    " rooms=" + std::to_string(s.rooms) + " received=" + std::to_string(s.messagesReceived) +
                    " relayed=" + std::to_string(s.messagesRelayed) + " refusals=" + std::to_string(s.refusals) +
                    " dropped=" + std::to_string(s.peersDropped) + " sent=" + std::to_string(s.messagesSent) +
                    " datagrams=" + std::to_string(transport.datagramsSent()) +
                    " shed=" + std::to_string(s.statesShed));
}

}  // namespace

int ShardedServer::DefaultShardCount(const ServerConfig& config) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(cores, 1, config.maxShards);
}

std::unique_ptr<ShardedServer> ShardedServer::Listen(const ServerConfig& config, int shardCount, std::string& error) {
  std::vector<std::unique_ptr<ServerTransport>> transports;
  std::vector<int> ports;
  const int slots = config.limits.maxPeers + config.limits.spareSlots;
  for (int shard = 0; shard < shardCount; ++shard) {
    const int port = shard == 0 ? config.port : (config.shardPortBase > 0 ? config.shardPortBase + shard - 1 : 0);
    auto transport = CreateEnetServerTransport({config.address, port, slots, config.peerTimeoutMs});
    if (!transport) {
      error = "cannot listen on " + config.address + ":" +
              (port == 0 ? std::string("a free port") : std::to_string(port)) +
              (shard == 0 ? "" : " for shard " + std::to_string(shard));
      return nullptr;
    }
    ports.push_back(port != 0 ? port : transport->listenPort());
    transports.push_back(std::move(transport));
  }
  auto server = std::unique_ptr<ShardedServer>(new ShardedServer(config, std::move(transports), ports));
  if (!config.directory.empty()) {
    RoomDirectory::Options options;
    if (!ParseDirectoryUrl(config.directory, options.redis, error)) return nullptr;
    if (!config.directoryPasswordFile.empty()) {
      std::ifstream in(config.directoryPasswordFile);
      std::getline(in, options.password);
      while (!options.password.empty() && std::isspace(static_cast<unsigned char>(options.password.back()))) {
        options.password.pop_back();
      }
      if (options.password.empty()) {
        error = "cannot read a password from the directory's password file " + config.directoryPasswordFile;
        return nullptr;
      }
    }
    options.publicHost = config.publicAddress.empty() ? config.address : config.publicAddress;
    options.ttlSeconds = config.directoryTtlSeconds;
    server->directory_ = RoomDirectory::Open(options, ports, error);
    if (!server->directory_) return nullptr;
    engine::Log::Info("vantorq-server: directory " + config.directory + " node=" + server->directory_->nodeId());
  }
  return server;
}

ShardedServer::ShardedServer(ServerConfig config, std::vector<std::unique_ptr<ServerTransport>> transports,
                             std::vector<int> ports)
    : config_(std::move(config)),
      transports_(std::move(transports)),
      ports_(std::move(ports)),
      exchange_(static_cast<int>(ports_.size())),
      samples_(ports_.size()) {}

std::vector<ShardSample> ShardedServer::samples() const {
  std::lock_guard lock(samplesMutex_);
  return samples_;
}

DirectorySample ShardedServer::directorySample() const {
  if (!directory_) return {};
  return {true, directory_->reachable(), directory_->errors()};
}

void ShardedServer::Run(const std::atomic<bool>& stop, double statsSeconds) {
  std::vector<std::thread> threads;
  for (int shard = 0; shard < shardCount(); ++shard) {
    threads.emplace_back([this, shard, &stop, statsSeconds] { Serve(shard, stop, statsSeconds); });
  }
  for (auto& thread : threads) thread.join();
}

// Everything a shard touches is its own: its transport, clock, server and rooms;
// only the exchange's queues are between the threads.
void ShardedServer::Serve(int shard, const std::atomic<bool>& stop, double statsSeconds) {
  ServerTransport& transport = *transports_[static_cast<size_t>(shard)];
  engine::SteadyClock clock;
  const ShardLink link{shard, shardCount() > 1 ? ports_ : std::vector<int>{}, &exchange_, directory_.get()};
  RoomServer server(transport, clock, config_, link);
  int64_t lastStats = clock.NowMicroseconds();
  int64_t lastSample = -1;
  ShedWatch shedWatch;
  const std::string where = shardCount() > 1 ? " shard=" + std::to_string(shard) : "";
  while (!stop.load(std::memory_order_relaxed)) {
    server.Service(5);
    const int64_t now = clock.NowMicroseconds();
    if (lastSample < 0 || now - lastSample > kSampleMicros) {
      const ShardSample sample{server.stats(), transport.bytesSent(), transport.bytesReceived(),
                               transport.datagramsSent()};
      if (auto warning =
              shedWatch.Check(static_cast<double>(now) * 1e-6, sample.stats.statesShed, sample.stats.statesOffered)) {
        engine::Log::Warning("vantorq-server:" + where + " " + *warning);
      }
      std::lock_guard lock(samplesMutex_);
      samples_[static_cast<size_t>(shard)] = sample;
      lastSample = now;
    }
    if (statsSeconds > 0 && now - lastStats > static_cast<int64_t>(statsSeconds * 1e6)) {
      LogStats(server, transport, shard, shardCount());
      lastStats = now;
    }
  }
  server.Shutdown();
  // A moment for the goodbyes to reach the clients before the transport closes.
  std::vector<TransportEvent> events;
  for (int i = 0; i < 20; ++i) transport.Poll(events, 10);
  LogStats(server, transport, shard, shardCount());
}

}  // namespace net
