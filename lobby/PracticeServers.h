// PracticeServers: the programs of a practice room on this machine: a room server
// on a loopback port and the bots, each the game's own program playing headless
// (--headless --bot). The lobby starts them from its practice window and stops
// them when the player is back in the lobby; the object stops them when it goes,
// and each is told to end should the game die first.
//
// An engine subsystem added by the game program (which knows where the programs
// are); a lobby without it offers no practice. Frame thread only. Each started
// program writes its output to a log in a temporary folder of its own, with the
// bots' data folders, removed at Stop.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lobby/PracticeChoice.h"

namespace engine {
class Engine;
}

class PracticeServers {
 public:
  // The region code the lobby's network client knows the practice server by.
  static constexpr const char* kRegion = "practice";

  // serverConfig may be empty or missing: the server's built-in rules then.
  PracticeServers(std::filesystem::path serverProgram, std::filesystem::path gameProgram,
                  std::filesystem::path serverConfig);
  ~PracticeServers();
  PracticeServers(const PracticeServers&) = delete;
  PracticeServers& operator=(const PracticeServers&) = delete;

  static PracticeServers* Of(const engine::Engine& engine);

  // "127.0.0.1:port": a loopback UDP port that was free when the object was made.
  const std::string& address() const { return address_; }

  // Starts the room server and the bots of choice. Empty on success, else what
  // went wrong, for the player to read (nothing is left running then). Blocks
  // for about half a second, the time a server takes to fail on a taken port.
  std::string Start(const PracticeChoice& choice);
  // Stops every program started (SIGTERM, then SIGKILL for one that lingers) and
  // removes the temporary folder. Nothing when nothing runs.
  void Stop();
  bool running() const { return serverPid_ > 0; }
  // The log of the room server of the running practice (empty when none runs).
  std::filesystem::path serverLog() const;
  int botCount() const { return static_cast<int>(botPids_.size()); }

 private:
  pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log,
              const std::filesystem::path& dataFolder) const;

  std::filesystem::path serverProgram_, gameProgram_, serverConfig_;
  int port_ = 0;
  std::string address_;
  std::filesystem::path folder_;
  pid_t serverPid_ = 0;
  std::vector<pid_t> botPids_;
};
