// RoundResultSink: where the room server tells what a finished round gave each
// signed-in player (the services credit leader points from it).
//
// The server calls Report when a room's "GameStatus" moves from 0 (running) to a
// round end (1, 2 or 3), with every member that carries a "PlayerId". The master
// client writes the status and the "Kills" (the write rules keep both to it); the
// member writes its own "PlayerId" and "Team". Threads: every room shard calls
// Report from its own thread, so an implementation must be thread-safe and must
// not block (queue the report and send it elsewhere).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace net {

struct PlayerRoundResult {
  std::string playerId;  // the services' player id, as the member wrote it
  int32_t kills = 0;     // the member's "Kills" at the round's end
  bool won = false;      // its team won, or it is the free-for-all winner
};

struct RoundResult {
  std::string room;
  std::string gameMode;    // the room's "GameMode"
  int32_t gameStatus = 0;  // 1 team 1 won, 2 team 2 won, 3 no winning team
  std::vector<PlayerRoundResult> players;
};

class RoundResultSink {
 public:
  virtual ~RoundResultSink() = default;
  virtual void Report(const RoundResult& result) = 0;
};

}  // namespace net
