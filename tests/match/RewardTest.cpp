// The end-of-round reward by win streak, and the arms-race ladder.
#include "MatchFixture.h"
#include "profile/GameController.h"
#include "tests/support/RoomControllerProbe.h"

using WinStreak = MatchFixture;

TEST_F(WinStreak, WinStreaksEarnLeaderPointsAndALossResetsTheStreak) {
  GameController& profile = GameController::Instance();
  rc->currentGameMode = "TDM";
  rc->ourTeam = 1;
  const int expected[] = {100, 300, 500, 700, 1000, 1000};
  for (const int points : expected) {
    const int before = profile.leaderPoints;
    RoomControllerProbe::Round(*rc).currentGameStatus = RoundStatus::TeamOneWon;  // team 1 won
    rc->RewardIfWinner();
    EXPECT_EQ(profile.leaderPoints - before, points);
  }
  EXPECT_EQ(profile.totalTDMWins, 6);
  EXPECT_EQ(profile.badLuckProtection, 0);

  const int before = profile.leaderPoints;
  RoomControllerProbe::Round(*rc).currentGameStatus = RoundStatus::Decided;  // a draw is a loss for everybody
  rc->RewardIfWinner();
  EXPECT_EQ(profile.leaderPoints, before);
  EXPECT_EQ(profile.winStreak, 0);
  EXPECT_EQ(profile.badLuckProtection, 1);
}

using ArmsRace = MatchFixture;

TEST_F(ArmsRace, TheArmsRaceLadderStepsEverySecondKillThroughPistolAndKnife) {
  rc->ResetArmsRace();
  std::vector<int> positions;
  for (int kill = 1; kill <= 17; ++kill) {
    rc->AdvanceArmsRace();
    positions.push_back(RoomControllerProbe::CurrentWeapon(*rc));
  }
  const std::vector<int> expected = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9};
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(rc->selectedPrimary, 6);
  EXPECT_EQ(rc->stepArms, 2);  // on the knife: the 17th kill wins the race
}
