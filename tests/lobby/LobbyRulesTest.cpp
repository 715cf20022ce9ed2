// The lobby's pure rules, by tables.
#include <gtest/gtest.h>

#include "rules/LobbyRules.h"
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

TEST(LobbyRules, GuestAndRoomNamesCarryAFiveDigitNumber) {
  engine::Random random(7);
  for (int i = 0; i < 200; ++i) {
    const std::string guest = LobbyRules::GuestName(random);
    ASSERT_EQ(guest.rfind("Guest ", 0), 0u);
    const int number = std::stoi(guest.substr(6));
    EXPECT_GE(number, 11111);
    EXPECT_LE(number, 99998);
  }
  const std::string room = LobbyRules::ProposedRoomName({"Town Hall"}, random);
  EXPECT_EQ(room.rfind("Town Hall ", 0), 0u);
  EXPECT_EQ(room.size(), 15u);
}

TEST(LobbyRules, StoredIndicesOutOfRangeFallBackToTheFirst) {
  EXPECT_EQ(LobbyRules::RestoredIndex(7, 3), 0);
  EXPECT_EQ(LobbyRules::RestoredIndex(3, 3), 0);
  EXPECT_EQ(LobbyRules::RestoredIndex(-1, 2), 0);
  EXPECT_EQ(LobbyRules::RestoredIndex(std::nullopt, 3), 0);
  EXPECT_EQ(LobbyRules::RestoredIndex(2, 3), 2);
}

TEST(LobbyRules, TheMenuKeepsItsLongSideAtAThousand) {
  EXPECT_EQ(LobbyRules::MenuResolution(1080, 2340), (engine::Resolution{461, 1000}));
  EXPECT_EQ(LobbyRules::MenuResolution(1920, 1080), (engine::Resolution{1000, 562}));
  EXPECT_EQ(LobbyRules::MenuResolution(2340, 1080), (engine::Resolution{1000, 461}));
  EXPECT_EQ(LobbyRules::MenuResolution(720, 720), (engine::Resolution{1000, 1000}));
}

TEST(LobbyRules, NearlyFullRoomsComeFirstFullRoomsLastAndBigOrEmptyOnesAreLeftOut) {
  const std::vector<net::RoomInfo> rooms = {RoomOf("a 9/10", 10, 9), RoomOf("b 10/10", 10, 10), RoomOf("c 2/10", 10, 2),
                                            RoomOf("d 2/20", 20, 2), RoomOf("e 101", 101, 100), RoomOf("f 1/2", 2, 1),
                                            RoomOf("g 0/16", 16, 0), RoomOf("h 0/15", 15, 0)};
  EXPECT_EQ(Names(LobbyRules::OrderRoomList(rooms, 100)),
            (std::vector<std::string>{"a 9/10", "f 1/2", "c 2/10", "h 0/15", "b 10/10"}));
  EXPECT_TRUE(LobbyRules::OrderRoomList({}, 100).empty());
}

TEST(LobbyRules, TheRestrictionLabelFollowsItsPrecedence) {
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
    EXPECT_EQ(LobbyRules::RestrictionLabel(table), c.label);
  }
}

TEST(LobbyRules, TheStatusLineSpacesItsThreeCounts) {
  EXPECT_EQ(LobbyRules::StatusLine(3, 12, "us"), "ROOMS: 3             PLAYERS: 12                   REGION: us");
}

TEST(LobbyRules, RegionButtonsNameTheServiceRegions) {
  EXPECT_FALSE(LobbyRules::RegionCode(0));
  EXPECT_EQ(LobbyRules::RegionCode(1), "asia");
  EXPECT_EQ(LobbyRules::RegionCode(4), "eu");
  EXPECT_EQ(LobbyRules::RegionCode(9), "us");
  EXPECT_EQ(LobbyRules::RegionCode(10), "usw");
  EXPECT_FALSE(LobbyRules::RegionCode(11));
}

TEST(LobbyRules, QuickPlayOnlyConsidersRoomsWithAFreePlace) {
  EXPECT_EQ(LobbyRules::QuickPlayCandidates({RoomOf("a", 4, 4), RoomOf("b", 4, 3), RoomOf("c", 2, 0)}),
            (std::vector<int>{1, 2}));
  EXPECT_TRUE(LobbyRules::QuickPlayCandidates({RoomOf("a", 4, 4)}).empty());
}

TEST(LobbyRules, PagesWrapAroundAndSelectorsClamp) {
  EXPECT_EQ(LobbyRules::Wrap(-1, 4), 3);
  EXPECT_EQ(LobbyRules::Wrap(4, 4), 0);
  EXPECT_EQ(LobbyRules::Wrap(2, 4), 2);
  EXPECT_EQ(LobbyRules::Clamp(5, 4), 3);
  EXPECT_EQ(LobbyRules::Clamp(-1, 4), 0);
}

TEST(LobbyRules, TheLockedPoliticianIsOfferedOnlyOnceUnlocked) {
  EXPECT_EQ(LobbyRules::AvailablePoliticians(4, false), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(LobbyRules::AvailablePoliticians(4, true), (std::vector<int>{0, 1, 2, 3}));
}
