// The lobby's rules as small pure helpers: names, restored choices, the status
// line, the region table and the wrap-around of pages and politicians. The room
// list's rules, which read the wire's room entries, are lobby/RoomListRules.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace LobbyRules {

// "Guest " and a number from 11111 to 99998.
std::string GuestName(engine::Random& random);
// A stock name, a space and a number from 11111 to 99998 ("Freedom Square 40213").
std::string ProposedRoomName(const std::vector<std::string>& stockNames, engine::Random& random);
// A stored selector index, or 0 when it is missing or not below count.
int RestoredIndex(std::optional<int> stored, int count);

// The region code of a region button (1 "asia" to 10 "usw"); none for 0 (the best
// region) and for any other number.
std::optional<std::string> RegionCode(int regionButton);
inline constexpr int kRegionButtonCount = 11;

// "ROOMS: 3             PLAYERS: 7                   REGION: eu".
std::string StatusLine(int totalRooms, int totalPlayers, const std::string& regionCode);

// index moved into 0..count-1 with wrap-around (count above 0).
int Wrap(int index, int count);
// index clamped into 0..count-1 (0 for an empty range).
int Clamp(int index, int count);
// The politicians one may pick: 0 to previewCount-1 without the locked 1 unless unlocked.
std::vector<int> AvailablePoliticians(int previewCount, bool isCharUnlocked);

}  // namespace LobbyRules
