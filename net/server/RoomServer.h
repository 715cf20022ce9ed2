// RoomServer: the room-based multiplayer service on one transport.
//
// Lobbies per application version and region; rooms with members, actor numbers,
// property tables, a master client, cached object creations for late joiners;
// relay of calls and state streams with the sender's actor number stamped by the
// server. The server is the authority on who may write what (RoomServer_*.cpp).
//
// Single-threaded: call Service() in a loop on one thread. The transport and the
// clock must outlive the server. One server may be one shard of several (ShardLink):
// each holds the rooms whose names hash to it, sends a client asking for another
// shard's room there, and lists the rooms of every shard.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "net/server/ServerConfig.h"
#include "net/server/ShardLink.h"
#include "net/transport/Transport.h"

namespace net {

class ServerCore;

struct ServerStats {
  uint64_t messagesReceived = 0;
  uint64_t messagesRelayed = 0;  // messages sent to members on another member's behalf
  uint64_t messagesSent = 0;
  uint64_t refusals = 0;
  uint64_t peersDropped = 0;
  uint64_t statesShed = 0;     // relayed states thrown away under overload (a newer one took their place)
  uint64_t statesOffered = 0;  // relayed states handed to the transport, one per recipient
  std::map<std::string, uint64_t> refusalsByReason;  // by the reason's or join error's name
  std::map<std::string, uint64_t> dropsByReason;
  // How late the ticks began, as a histogram: ticks at most kLatenessBounds[i]
  // seconds late (cumulative), all ticks, and the sum of their lateness.
  static constexpr std::array<double, 7> kLatenessBounds = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1};
  std::array<uint64_t, kLatenessBounds.size()> ticksLateAtMost{};
  uint64_t ticks = 0;
  double latenessSeconds = 0.0;
  size_t peers = 0;
  size_t rooms = 0;
};

class RoomServer {
 public:
  RoomServer(ServerTransport& transport, const engine::Clock& clock, ServerConfig config, ShardLink shard = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Handles what arrived (waiting up to timeoutMs for it), pushes due lobby
  // updates and flushes the transport.
  void Service(int timeoutMs = 0);
  // Tells every peer the server is going away and drops it.
  void Shutdown();

  ServerStats stats() const;
  const ServerConfig& config() const;

 private:
  std::unique_ptr<ServerCore> core_;
};

}  // namespace net
