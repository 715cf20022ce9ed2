// Scenarios: the load tool's measurements of a server under hostile or heavy use,
// each printing one JSON line:
//   idle         many connections that greet the server and then stay silent
//                (the server's memory before and with them);
//   slow-reader  a room streaming to one member that takes its data once a
//                second (the server's memory over time, and how often that member
//                lost its link: it is dropped and comes back by itself);
//   lobby        a lobby of many rooms listed on one client: in-process on the
//                loopback network (more rooms than one machine has sockets for), or
//                with --server over UDP (rooms with long listed values, as many as
//                the server's peers allow);
//   welcome      connections made one after another, each saying Hello as soon
//                as it is connected: how long each waits for its Welcome.
#pragma once

#include <string>

namespace loadtest {

struct ScenarioOptions {
  std::string server;  // host:port of a running vantorq-server (idle, slow-reader)
  int serverPid = 0;   // its pid, for its memory
  int clients = 1000;  // idle connections; streamers of the slow-reader room
  int rooms = 10000;   // rooms of the lobby
  double seconds = 60.0;
};

int RunIdle(const ScenarioOptions& options);
int RunSlowReader(const ScenarioOptions& options);
int RunLobby(const ScenarioOptions& options);
int RunWelcome(const ScenarioOptions& options);

// Resident memory of a process in KiB (the VmRSS of /proc), -1 when unknown.
long ResidentKiB(int pid);

}  // namespace loadtest
