// The lobby's rules as small pure helpers: names, restored choices, the menu's
// screen size, the room list's order and labels, quick play's candidates, the
// region table and the wrap-around of pages and politicians.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Resolution.h"
#include "net/protocol/Messages.h"

namespace LobbyRules {

// "Guest " and a number from 11111 to 99998.
std::string GuestName(engine::Random& random);
// A stock name, a space and a number from 11111 to 99998 ("Freedom Square 40213").
std::string ProposedRoomName(const std::vector<std::string>& stockNames, engine::Random& random);
// A stored selector index, or 0 when it is missing or not below count.
int RestoredIndex(std::optional<int> stored, int count);
// The menu's drawing size for a device screen: its long side 1000, the short one
// scaled in single precision and truncated (1920 x 1080 gives 1000 x 562).
engine::Resolution MenuResolution(int deviceWidth, int deviceHeight);

// The region code of a region button (1 "asia" to 10 "usw"); none for 0 (the best
// region) and for any other number.
std::optional<std::string> RegionCode(int regionButton);
inline constexpr int kRegionButtonCount = 11;

// The room list as shown: rooms with 1 free place, then 2, ... up to 15, each group
// in the order received, then the full rooms; a room over maxPlayersAllowed, or
// with more than 15 free places, is left out.
std::vector<net::RoomInfo> OrderRoomList(const std::vector<net::RoomInfo>& rooms, int maxPlayersAllowed);
// "RPG ONLY", "SNIPER ONLY", "PISTOL ONLY", "ARMS RACE" or "NORMAL", in that precedence.
std::string RestrictionLabel(const net::PropertyTable& lobbyProperties);
// "ROOMS: 3             PLAYERS: 7                   REGION: eu".
std::string StatusLine(int totalRooms, int totalPlayers, const std::string& regionCode);
// Indices of the rooms quick play may join: those with a free place.
std::vector<int> QuickPlayCandidates(const std::vector<net::RoomInfo>& rooms);

// index moved into 0..count-1 with wrap-around (count above 0).
int Wrap(int index, int count);
// index clamped into 0..count-1 (0 for an empty range).
int Clamp(int index, int count);
// The politicians one may pick: 0 to previewCount-1 without the locked 1 unless unlocked.
std::vector<int> AvailablePoliticians(int previewCount, bool isCharUnlocked);

}  // namespace LobbyRules
