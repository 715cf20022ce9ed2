// StreamLoad: rooms of clients streaming soldier states (and a few calls) through a
// room server, measured so that the figures are the server's and not the tool's.
//
// Each client speaks the protocol directly over its own UDP transport. Clients are
// spread over worker threads; a worker waits on all its sockets at once (epoll),
// sends each state at its scheduled instant (phases drawn at random, as real
// clients are), stamps the send time into the message and the receive time as the
// datagram is taken. Deliveries are counted by send time, so those still in
// flight at the end of the window are waited for, not counted as lost.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace loadtest {

struct StreamOptions {
  std::string address;  // host:port of the server
  std::string appVersion;
  int clients = 500;
  int rooms = 50;
  int threads = 4;
  double stateHz = 10.0;
  double callsPerSecond = 0.0;  // reliable calls per client, timed like the states
  double warmupSeconds = 2.0;
  double seconds = 10.0;
};

struct StreamResult {
  int clientsInRooms = 0;
  std::vector<int> clientsPerShard;  // by the shard the room is on ({n}: one shard)
  double windowSeconds = 0;
  uint64_t statesSent = 0;      // in the window
  uint64_t statesExpected = 0;  // their deliveries to the other members
  uint64_t statesDelivered = 0;
  uint64_t callsExpected = 0;
  uint64_t callsDelivered = 0;
  double stateP50Ms = 0, stateP99Ms = 0, stateP999Ms = 0, stateMaxMs = 0;
  double callP50Ms = 0, callP99Ms = 0;
  double sendLateP99Ms = 0;  // how late the tool itself sent (its own noise)
  double downBytesPerClientPerSecond = 0;
  double upBytesPerClientPerSecond = 0;
};

// Runs the load: connects, joins, warms up, measures for options.seconds.
// windowBegins and windowEnds run on the caller's thread at the edges of the
// measured window, for the caller's own readings (the server's CPU time).
StreamResult RunStreamLoad(const StreamOptions& options, const std::function<void()>& windowBegins,
                           const std::function<void()>& windowEnds);

}  // namespace loadtest
