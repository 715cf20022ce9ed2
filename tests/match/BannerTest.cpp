// The round result banner: texts, colours, sounds and the scoreboard it opens.
#include "MatchFixture.h"
#include "engine/audio/AudioSource.h"
#include "rules/GameSettings.h"
#include "tests/support/RoomControllerProbe.h"
#include "ui/MultiplayerChat.h"

namespace {
struct BannerFixture : MatchFixture {
  MultiplayerChat* chat = nullptr;
  void SetUp() override {
    MatchFixture::SetUp();
    chat = rc->gameObject().AddComponent<MultiplayerChat>();
    chat->winSound = engine::ClipSynth::WinSting();
    chat->lostSound = engine::ClipSynth::LossSting();
    // Only the banner runs: the test sets the controller's round fields itself.
    rc->SetEnabled(false);
    Run(0.05);
  }
};
}  // namespace

using RoundBanner = BannerFixture;

TEST_F(RoundBanner, TeamResultsShowTheWinnerOrADrawInTheirColours) {
  struct Case {
    int status;
    int ourTeam;
    const char* text;
    engine::Color color;
    bool win;
    bool sound;
  };
  const Case cases[] = {{1, 2, "TEAM BLACK WON\n12", GameSettings::teamAColor, false, true},
                        {2, 2, "TEAM BLUE WON\n12", GameSettings::teamBColor, true, true},
                        {3, 1, "DRAW\n12", GameSettings::drawColor, false, false}};
  for (const Case& c : cases) {
    rc->currentGameMode = "TDM";
    RoomControllerProbe::Round(*rc).currentGameStatus = *RoundStatusFromWire(c.status);
    RoomControllerProbe::Round(*rc).currentRoundTime = 12.7f;
    GameSettings::ourTeam = c.ourTeam;
    chat->showScoreOnce = true;
    audio->Stop();
    Run(0.05);
    EXPECT_EQ(chat->winText, c.text);
    EXPECT_EQ(chat->winTextColor, c.color);
    EXPECT_EQ(audio->isPlaying(), c.sound) << c.text;
    if (c.sound) {
      EXPECT_EQ(audio->clip, c.win ? chat->winSound : chat->lostSound) << c.text;
    }
    EXPECT_TRUE(rc->showScoreBoard());
    EXPECT_FALSE(chat->showScoreOnce);
  }
}

TEST_F(RoundBanner, AFreeForAllEndWithoutAWinnerShowsNoWinningPlayer) {
  rc->currentGameMode = "FFA";
  RoomControllerProbe::Round(*rc).currentGameStatus = RoundStatus::Decided;
  RoomControllerProbe::Round(*rc).currentRoundTime = 14.0f;
  Run(0.05);
  EXPECT_EQ(chat->winText, "NO WINNING PLAYER");
  EXPECT_EQ(chat->winTextColor, GameSettings::drawColor);
  EXPECT_EQ(audio->clip, chat->lostSound);
}

TEST_F(RoundBanner, TheScoreboardOpensForThePhaseAndClosesASecondBeforeItsEnd) {
  rc->currentGameMode = "TDM";
  RoomControllerProbe::Round(*rc).currentGameStatus = RoundStatus::TeamOneWon;
  RoomControllerProbe::Round(*rc).currentRoundTime = 15.0f;
  rc->CloseMenu(RoomController::Menu::Scoreboard);
  Run(0.05);
  EXPECT_TRUE(rc->showScoreBoard());
  Run(13.5);
  EXPECT_TRUE(rc->showScoreBoard());
  Run(0.6);
  EXPECT_FALSE(rc->showScoreBoard());
  RoomControllerProbe::Round(*rc).currentRoundTime = 0.5f;  // the phase is ending
  Run(1.0);
  EXPECT_TRUE(chat->showScoreOnce);
}

TEST_F(RoundBanner, ALateArrivalInTheLastTwoSecondsSeesTheBannerButNoSoundOrScoreboard) {
  rc->currentGameMode = "TDM";
  RoomControllerProbe::Round(*rc).currentGameStatus = RoundStatus::TeamTwoWon;
  RoomControllerProbe::Round(*rc).currentRoundTime = 1.5f;
  rc->CloseMenu(RoomController::Menu::Scoreboard);
  Run(0.05);
  EXPECT_EQ(chat->winText, "TEAM BLUE WON\n1");
  EXPECT_FALSE(audio->isPlaying());
  EXPECT_FALSE(rc->showScoreBoard());
}
