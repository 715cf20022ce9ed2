// The lobby's pure rules, by tables.
#include <gtest/gtest.h>

#include "rules/LobbyRules.h"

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
