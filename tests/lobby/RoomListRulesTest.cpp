// The room browser's rules over the server's room list, by tables.
#include <gtest/gtest.h>

#include "lobby/RoomListRules.h"
#include "rules/MatchKeys.h"

namespace {
net::RoomInfo RoomOf(const std::string& name, int limit, int count) {
  net::RoomInfo room;
  room.name = name;
  room.maxPlayers = static_cast<uint8_t>(limit);
  room.playerCount = static_cast<uint8_t>(count);
  return room;
}
std::vector<std::string> Names(const std::vector<net::RoomInfo>& rooms) {
  std::vector<std::string> names;
  for (const auto& room : rooms) names.push_back(room.name);
  return names;
}
}  // namespace

TEST(RoomListRules, NearlyFullRoomsComeFirstFullRoomsLastAndBigOrEmptyOnesAreLeftOut) {
  const std::vector<net::RoomInfo> rooms = {RoomOf("a 9/10", 10, 9), RoomOf("b 10/10", 10, 10), RoomOf("c 2/10", 10, 2),
                                            RoomOf("d 2/20", 20, 2), RoomOf("e 101", 101, 100), RoomOf("f 1/2", 2, 1),
                                            RoomOf("g 0/16", 16, 0), RoomOf("h 0/15", 15, 0)};
  EXPECT_EQ(Names(RoomListRules::OrderRoomList(rooms, 100)),
            (std::vector<std::string>{"a 9/10", "f 1/2", "c 2/10", "h 0/15", "b 10/10"}));
  EXPECT_TRUE(RoomListRules::OrderRoomList({}, 100).empty());
}

TEST(RoomListRules, TheRestrictionLabelFollowsItsPrecedence) {
  const struct {
    std::vector<const char*> on;
    const char* label;
  } cases[] = {{{}, "NORMAL"},
               {{keys::kPistolOnly}, "PISTOL ONLY"},
               {{keys::kRpgOnly, keys::kIsArms}, "RPG ONLY"},
               {{keys::kSniperOnly, keys::kPistolOnly}, "SNIPER ONLY"},
               {{keys::kIsArms}, "ARMS RACE"}};
  for (const auto& c : cases) {
    net::PropertyTable table;
    table.Set(keys::kRpgOnly, false);
    for (const char* key : c.on) table.Set(key, true);
    EXPECT_EQ(RoomListRules::RestrictionLabel(table), c.label);
  }
}

TEST(RoomListRules, QuickPlayOnlyConsidersRoomsWithAFreePlace) {
  EXPECT_EQ(RoomListRules::QuickPlayCandidates({RoomOf("a", 4, 4), RoomOf("b", 4, 3), RoomOf("c", 2, 0)}),
            (std::vector<int>{1, 2}));
  EXPECT_TRUE(RoomListRules::QuickPlayCandidates({RoomOf("a", 4, 4)}).empty());
}
