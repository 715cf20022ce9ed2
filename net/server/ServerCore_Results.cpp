// ServerCore: the end of a round, told to the round result sink. A round starts when
// the master sets "GameStatus" 0 and ends when it moves it to 1, 2 or 3; its
// winners are the members of the team of that number, or the member
// "WinningPlayer" names.
#include "net/server/RoundResultSink.h"
#include "net/server/ServerCore.h"

namespace net {

namespace {
constexpr const char* kGameStatus = "GameStatus";
constexpr const char* kGameMode = "GameMode";
constexpr const char* kWinningPlayer = "WinningPlayer";
constexpr const char* kPlayerId = "PlayerId";
constexpr const char* kKills = "Kills";
constexpr const char* kTeam = "Team";
// No rule of the game ends a round sooner than 15 seconds after its start (the
// free-for-all kill limit counts only after that, a time-out after the round's
// duration); 3 seconds are left for the master's link delays. A master that flips
// the status faster credits nothing by it.
constexpr int64_t kMinRoundMicros = 12'000'000;
}  // namespace

void ServerCore::ReportRoundIfEnded(ServerRoom& room, std::optional<int32_t> statusBefore) {
  if (config_.roundResults == nullptr) return;
  const std::optional<int32_t> status = room.options.customProperties.GetInt(kGameStatus);
  if (status == 0 && statusBefore != 0) room.roundStartMicros = now();
  if (!status || *status < 1 || *status > 3 || statusBefore != 0 || room.roundStartMicros < 0) return;
  const int64_t lasted = now() - room.roundStartMicros;
  room.roundStartMicros = -1;
  if (lasted < kMinRoundMicros) {
    engine::Log::Warning("room-server: round of room \"" + EscapeForLog(room.name) + "\" not reported: it lasted " +
                         std::to_string(lasted / 1000) + " ms");
    return;
  }
  RoundResult result{room.name, room.options.customProperties.GetString(kGameMode).value_or(""), *status, {}};
  const Value* winner = room.options.customProperties.Find(kWinningPlayer);
  const int32_t winnerActor = winner != nullptr && winner->AsActor() != nullptr ? winner->AsActor()->actorNumber : 0;
  for (const RoomMember& member : room.members) {
    const std::optional<std::string> playerId = member.properties.GetString(kPlayerId);
    if (!playerId || playerId->empty()) continue;
    const bool won = (winnerActor != 0 && member.actorNumber == winnerActor) ||
                     (*status != 3 && member.properties.GetInt(kTeam) == *status);
    result.players.push_back({*playerId, member.properties.GetInt(kKills).value_or(0), won});
  }
  if (result.players.empty()) return;
  config_.roundResults->Report(result);
}

}  // namespace net
