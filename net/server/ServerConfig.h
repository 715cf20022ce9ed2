// ServerConfig: what a room server serves and the limits it enforces, from the
// command line and a JSON config file (LoadServerConfig).
#pragma once

#include <string>
#include <vector>

#include "net/server/WriteRules.h"

namespace net {

class RoundResultSink;

struct ServerLimits {
  int maxPeers = 1000;
  int maxRoomsPerClient = 4;       // live rooms created by one client
  int maxPropertiesPerTable = 64;  // keys of one room or member table
  int maxCachedEvents = 4096;      // object creations and buffered calls kept per room
  // Members of one room, held seats included; at most WireLimits::kMaxMembers (255),
  // the most the room list's one-byte counts and a room's own player limit can say.
  int maxMembersPerRoom = 255;
  int maxMessageBytes = 8192;     // one incoming packet
  double callsPerSecond = 100.0;  // calls, property writes, creations per member
  double callBurst = 200.0;
  double statesPerSecond = 400.0;  // state-stream messages per member
  double stateBurst = 800.0;
  int maxViolations = 20;  // refusals within the window before a disconnect
  double violationWindowSeconds = 10.0;
  // Pings, nickname changes, joins (failed ones too) and leaves per peer.
  double lobbyRequestsPerSecond = 5.0;
  double lobbyRequestBurst = 20.0;
  double helloTimeoutSeconds = 5.0;    // a connection silent this long after connecting is dropped
  int spareSlots = 64;                 // transport slots above maxPeers, so "server full" can be said
  int maxTableBytes = 4096;            // one room's or member's properties on the wire
  int maxListedBytes = 1024;           // a room's lobby-listed properties on the wire
  int maxSendQueueBytes = 262144;      // data waiting for one peer before it is dropped as too slow
  int maxCacheBytesPerMember = 65536;  // one member's share of a room's event cache
  int maxCacheBytesPerRoom = 1048576;  // a room's event cache
};

struct ServerConfig {
  std::string address = "0.0.0.0";
  int port = 5055;
  // "local" is the region a client asks for when it is given a server's address
  // rather than a region list.
  std::vector<std::string> regions = {"asia", "au", "cae", "eu", "in", "jp", "kr", "local", "sa", "us", "usw"};
  // Calls only the master client may send; refused from anyone else.
  std::vector<std::string> masterOnlyCalls = {"KillPlayer"};
  double lobbyUpdateIntervalSeconds = 1.0;  // room-list pushes to lobby clients, at most this often
  int peerTimeoutMs = 10000;
  // A member whose link drops keeps its seat, actor number and properties this
  // long, for the client to come back with its resume token (0: leaves at once).
  double seatHoldSeconds = 45.0;
  // Outgoing traffic leaves on this tick: what is sent to one peer within a tick
  // shares its datagrams (one system call and one header for many messages), and
  // the server's periodic checks run once a tick rather than once a datagram.
  // Incoming messages are handled as they arrive. 5 ms adds 2.5 ms on average and
  // at most 5 ms to a message, small beside the 50-100 ms between a client's
  // states and its interpolation delay, while a member of a busy room gets
  // several messages a tick. 0 flushes after every service round.
  double networkTickMs = 5.0;
  // The server runs a room shard per core (each a thread with its own socket),
  // at most this many; --shards picks another count.
  int maxShards = 8;
  // Where the shards after the first listen: 0 on free ports the system picks
  // (clients learn them from the redirect), else shard k on shardPortBase + k - 1,
  // for a firewall that opens known ports. The first shard is always on port.
  int shardPortBase = 0;
  // The room directory the region's nodes share ("redis://HOST:PORT"); empty:
  // this process is the whole region, its shards sharing rooms among themselves.
  std::string directory;
  // Where clients reach this node, for the other nodes to send them here; empty:
  // the listen address (which then must not be all interfaces).
  std::string publicAddress;
  // A node's rooms drop out of the other nodes' lobbies this long after it stops
  // renewing them (its heartbeat renews them several times within it).
  double directoryTtlSeconds = 10.0;
  // A file holding Redis's password (its first line); empty: Redis asks for none.
  // The password itself is never on the command line, in the config or in the log.
  std::string directoryPasswordFile;
  // The metrics in the Prometheus text format over HTTP on this TCP port (0: none),
  // at this address (loopback unless configured: they are for the operator).
  int metricsPort = 0;
  std::string metricsAddress = "127.0.0.1";
  WriteRules writeRules;  // none by default: the per-table rules only
  ServerLimits limits;
  // Told every finished round (not owned; outlives the server). None: no reports.
  RoundResultSink* roundResults = nullptr;
};

// Reads a JSON config over the defaults in config; false with a message on error
// (config unchanged then). Keys: address, port, regions, masterOnlyCalls,
// lobbyUpdateIntervalSeconds, peerTimeoutMs, seatHoldSeconds, networkTickMs, maxShards,
// shardPortBase, directory, publicAddress, directoryTtlSeconds, directoryPasswordFile, metricsPort, metricsAddress,
// writeRules.{the fields of WriteRules},
// limits.{the fields of ServerLimits}; any other key is an error.
bool LoadServerConfig(const std::string& path, ServerConfig& config, std::string& error);

// Empty when the config can be served, else what is wrong with it (a port outside
// 1-65535, no region, a limit that cannot work, a directory that is not a
// redis:// address).
std::string CheckServerConfig(const ServerConfig& config);

}  // namespace net
