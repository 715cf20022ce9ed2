// Room settings to room options.
#include "lobby/RoomSettings.h"

#include <algorithm>

#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/MatchKeys.h"

net::RoomOptions RoomSettings::ToRoomOptions() const {
  net::RoomOptions options;
  options.maxPlayers = static_cast<uint8_t>(std::clamp(maxPlayers, 0, 255));
  options.isVisible = true;
  options.isOpen = true;
  options.cleanupCacheOnLeave = true;
  options.customProperties = {
      {keys::kMapName, mapName}, {keys::kGameMode, gameMode},     {keys::kRoundDuration, roundDuration},
      {keys::kRpgOnly, rpgOnly}, {keys::kSniperOnly, sniperOnly}, {keys::kPistolOnly, pistolOnly},
      {keys::kIsArms, isArms}};
  options.lobbyKeys = {keys::kMapName,    keys::kGameMode,   keys::kRoundDuration, keys::kRpgOnly,
                       keys::kSniperOnly, keys::kPistolOnly, keys::kIsArms};
  // A free-for-all arms race ends at the ladder's last kill, whatever limit was
  // asked for (a room made without one, from the command line, too).
  if (killLimit > 0 || (isArms && GameMode::IsFreeForAll(gameMode))) {
    options.customProperties.Set(keys::kKillLimit, isArms ? GameSettings::armsRaceNumber : killLimit);
    options.lobbyKeys.push_back(keys::kKillLimit);
  }
  return options;
}
