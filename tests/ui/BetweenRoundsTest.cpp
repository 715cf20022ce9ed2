// Between two rounds on a desktop: the advertisement waits for the result, steps
// the scoreboard aside instead of covering it, closes with its button and is
// gone before the next round; the cursor the game held comes back to it.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "profile/GameController.h"
#include "profile/HouseAd.h"
#include "tests/support/RoomControllerProbe.h"
#include "tests/ui/RoomUIFixture.h"
#include "ui/BetweenRoundsAd.h"
#include "ui/HouseAdPanel.h"

using engine::CursorLockMode;
using engine::Screen;

class BetweenRoundsFixture : public RoomUIFixture {
 protected:
  void SetUp() override {
    Build();
    ad = rc->gameObject().AddComponent<BetweenRoundsAd>();
    Frames(1);
  }
  void TearDown() override { GameController::Instance().interstitialAd.reset(); }

  // A loaded interstitial of `seconds` that opens its panel in this engine; the
  // test sets the round's fields itself from here on.
  void LoadAd(float seconds) {
    rc->SetEnabled(false);
    services::HouseAdOffer offer;
    offer.id = "test";
    offer.kind = "interstitial";
    offer.seconds = seconds;
    engine::Engine* screens = &engine;
    GameController::Instance().interstitialAd = std::make_shared<HouseAd>(
        offer, "", [screens](const std::shared_ptr<HouseAd>& shown) { HouseAdPanel::Open(*screens, shown, false); },
        nullptr);
  }
  // The round over with `left` seconds of the post-round phase to go, the
  // match's scoreboard open as at every round end.
  void RoundOverWith(float left) {
    RoomControllerProbe::Round(*rc).currentGameStatus = RoundStatus::TeamOneWon;
    RoomControllerProbe::Round(*rc).currentRoundTime = left;
    Frames(1);
  }
  void NextRound() {
    RoomControllerProbe::Round(*rc).currentGameStatus = RoundStatus::Running;
    RoomControllerProbe::Round(*rc).currentRoundTime = 300.0f;
    RoomControllerProbe::ShowScoreBoard(*rc) = false;
    Frames(1);
  }
  // Frames until the destroyed panel is gone.
  void Settle() { Frames(2); }

  BetweenRoundsAd* ad = nullptr;
};

using BetweenRounds = BetweenRoundsFixture;

TEST_F(BetweenRounds, TheAdWaitsForTheResultStepsTheScoreboardAsideAndClosesWithItsButton) {
  LoadAd(4.0f);
  RoomControllerProbe::ShowScoreBoard(*rc) = true;
  RoundOverWith(14.0f);
  EXPECT_EQ(ad->panel(), nullptr) << "the result banner is on screen for its first seconds";
  RoundOverWith(11.0f);
  ASSERT_NE(ad->panel(), nullptr);
  EXPECT_FALSE(rc->showScoreBoard()) << "the advertisement never covers the scoreboard";
  EXPECT_EQ(Screen::Of(engine).lockState(), CursorLockMode::None) << "the close button can be clicked";

  engine::GameObject* close = engine.Find("HouseAdPanel/CloseButton");
  ASSERT_NE(close, nullptr) << "a close button on the panel";
  EXPECT_TRUE(close->activeInHierarchy());
  close->GetComponent<engine::Button>()->onClick.Invoke();
  Settle();
  EXPECT_EQ(ad->panel(), nullptr);
  EXPECT_TRUE(rc->showScoreBoard()) << "the scoreboard is back for the rest of the phase";
}

TEST_F(BetweenRounds, AnAdIsGoneBeforeTheNextRoundAndOneThatCannotEndInTimeNeverOpens) {
  LoadAd(4.0f);
  RoundOverWith(10.0f);
  ASSERT_NE(ad->panel(), nullptr);
  RoundOverWith(2.0f);
  Settle();
  EXPECT_EQ(ad->panel(), nullptr) << "closed before the next round starts";
  EXPECT_EQ(engine.FindObjectOfType<HouseAdPanel>(), nullptr);
  NextRound();

  LoadAd(4.0f);
  RoundOverWith(5.0f);  // a late arrival: four seconds would run into the next round
  EXPECT_EQ(ad->panel(), nullptr);
  EXPECT_TRUE(GameController::Instance().interstitialAd->CanShowAd()) << "kept for a later round";
}

TEST_F(BetweenRounds, TheCursorTheGameHeldIsTheGamesAgainWhenTheNextRoundStarts) {
  Screen& screen = Screen::Of(engine);
  input().PressMouseButton(0, {640, 360});  // into the game
  Frames(1);
  input().ReleaseMouseButton(0, {640, 360});
  Frames(1);
  ASSERT_EQ(screen.lockState(), CursorLockMode::Locked);

  RoomControllerProbe::ShowScoreBoard(*rc) = true;  // the round's end opens the scoreboard
  RoundOverWith(14.0f);
  EXPECT_EQ(screen.lockState(), CursorLockMode::None) << "free for the scoreboard's buttons";
  NextRound();
  EXPECT_EQ(screen.lockState(), CursorLockMode::Locked);

  GameSettings::lookDirection = engine::Vector2(0.0f);
  input().AddMouseMotion({60, 0});
  Frames(1);
  EXPECT_NE(GameSettings::lookDirection, engine::Vector2(0.0f)) << "the view turns without a click first";
  input().PressMouseButton(0, {700, 360});
  Frames(1);
  EXPECT_TRUE(GameSettings::mobileFiring) << "and the first click fires";
}
