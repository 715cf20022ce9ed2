// Match cash: kill rewards, refills, the colour animation and rate-limited saves.
#include <algorithm>
#include <string>

#include "MatchFixture.h"
#include "profile/GameController.h"
#include "rules/GameSettings.h"
#include "rules/WeaponCatalogue.h"
#include "tests/support/RoomControllerProbe.h"

namespace {
// The colour animation takes its first step at once, in the frame of the change.
void ExpectNear(const engine::Color& a, const engine::Color& b) {
  EXPECT_NEAR(a.r, b.r, 0.02f);
  EXPECT_NEAR(a.g, b.g, 0.02f);
  EXPECT_NEAR(a.b, b.b, 0.02f);
  EXPECT_NEAR(a.a, b.a, 0.02f);
}
}  // namespace

using Cash = MatchFixture;

TEST_F(Cash, KillsPayByTheBodyPartOfTheKillingHit) {
  struct Case {
    int bodyPart;
    int cashAfter;
    const char* text;
    int kills;
  };
  for (const Case c : {Case{0, 700, "400", 1}, Case{1, 600, "300", 1}, Case{2, 600, "300", 1}, Case{-1, 300, "0", 0},
                       Case{-2, 300, "unchanged", 0}}) {
    rc->SetCash(300);
    RoomControllerProbe::Hud(*rc).scoreToAddTmp = "unchanged";
    const int killsBefore = GameController::Instance().totalKills;
    rc->AddKillCash(c.bodyPart);
    EXPECT_EQ(rc->GetCash(), c.cashAfter) << c.bodyPart;
    EXPECT_EQ(rc->hud().scoreToAddTmp, c.text) << c.bodyPart;
    EXPECT_EQ(GameController::Instance().totalKills - killsBefore, c.kills) << c.bodyPart;
  }
  EXPECT_NE(rc->hud().totalCash, rc->GetCash());  // never held as itself
}

TEST_F(Cash, AHeadshotFlashesTheCounterGreenAndItFadesBackToTheHudColour) {
  rc->SetCash(300);
  RoomControllerProbe::Hud(*rc).currentTotalCashColor = GameSettings::HUDColor;
  rc->AddKillCash(0);
  ExpectNear(rc->hud().currentTotalCashColor, RoomControllerProbe::AddingColor(*rc));
  ExpectNear(rc->hud().currentAddingCashColor, RoomControllerProbe::AddingColor(*rc));
  EXPECT_TRUE(RoomControllerProbe::AddingKillCash(*rc));
  EXPECT_EQ(GameController::Instance().leaderPoints, 20);
  Run(2.0);
  EXPECT_TRUE(RoomControllerProbe::AddingKillCash(*rc));  // still fading after two seconds
  Run(20.0);
  EXPECT_FALSE(RoomControllerProbe::AddingKillCash(*rc));
  EXPECT_EQ(rc->hud().currentTotalCashColor, GameSettings::HUDColor);
  EXPECT_EQ(rc->hud().currentAddingCashColor.a, 0.0f);
}

TEST_F(Cash, ARefillWithTooLittleCashChangesNothingButTheColours) {
  rc->SetCash(99);
  rc->SubstractCash(-1);
  EXPECT_EQ(rc->GetCash(), 99);
  EXPECT_EQ(rc->hud().scoreToAddTmp, "");
  EXPECT_FALSE(audio->isPlaying());
  ExpectNear(rc->hud().currentTotalCashColor, RoomControllerProbe::SubstractingColor(*rc));
  ExpectNear(rc->hud().currentAddingCashColor, RoomControllerProbe::SubstractingColor(*rc));

  rc->SetCash(150);
  rc->SubstractCash(-1);
  EXPECT_EQ(rc->GetCash(), 50);
  EXPECT_EQ(rc->hud().scoreToAddTmp, "100");
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_EQ(audio->clip, rc->buySound);
}

TEST_F(Cash, AWeaponCostsItsCataloguePriceAndTheEquippedOneIsFree) {
  const WeaponCatalogue& catalogue = WeaponCatalogue::Shipped();
  ASSERT_GT(catalogue.primary.size(), 1u);
  ASSERT_FALSE(catalogue.secondary.empty());
  ASSERT_FALSE(catalogue.special.empty());
  struct Case {
    int type;
    int index;
    bool equipped;
    int price;  // -1: out of the catalogue, nothing charged
  };
  const int pastTheEnd = static_cast<int>(catalogue.primary.size());
  for (const Case c : {Case{1, 1, false, std::max(catalogue.primary[1].cost, 0)}, Case{1, 1, true, 0},
                       Case{2, 0, false, std::max(catalogue.secondary[0].cost, 0)},
                       Case{3, 0, false, std::max(catalogue.special[0].cost, 0)}, Case{1, pastTheEnd, false, -1},
                       Case{1, -1, false, -1}, Case{0, 0, false, -1}, Case{4, 0, false, -1}}) {
    rc->SetCash(100000);
    audio->Stop();
    rc->BuyWeapon(c.type, c.index, c.equipped);
    const std::string where = std::to_string(c.type) + "/" + std::to_string(c.index);
    EXPECT_EQ(rc->GetCash(), 100000 - std::max(c.price, 0)) << where;
    EXPECT_EQ(rc->hud().scoreToAddTmp, c.price < 0 ? "" : std::to_string(c.price)) << where;
    EXPECT_EQ(audio->isPlaying(), c.price >= 0) << where;
  }
  EXPECT_EQ(audio->clip, rc->cashRegisterSound);
}

TEST_F(Cash, ASaveWithinThirtySecondsIsHeldBackAndWrittenWhenTheLimitLifts) {
  rc->SetCash(300);
  rc->AddKillCash(1);
  Run(10.0);
  rc->AddKillCash(1);
  EXPECT_EQ(log.Count("SetData False"), 1);
  EXPECT_EQ(engine::Prefs::Global().GetInt("leaderPoints"), 20);
  EXPECT_EQ(GameController::Instance().leaderPoints, 40);
  EXPECT_TRUE(RoomControllerProbe::SavePending(*rc));
  Run(19.0);
  EXPECT_EQ(log.Count("SetData False"), 1) << "not before the thirty seconds";
  Run(2.0);
  EXPECT_EQ(log.Count("SetData False"), 2);
  EXPECT_EQ(engine::Prefs::Global().GetInt("leaderPoints"), 40);
  EXPECT_FALSE(RoomControllerProbe::SavePending(*rc));
  Run(40.0);
  EXPECT_EQ(log.Count("SetData False"), 2) << "nothing pending, nothing written";
}

TEST_F(Cash, AHeldBackSaveIsWrittenWhenThePlayerLeavesOrTheControllerGoes) {
  for (const bool leaves : {true, false}) {
    rc->AddKillCash(0);
    rc->AddKillCash(0);
    ASSERT_TRUE(RoomControllerProbe::SavePending(*rc));
    const int points = GameController::Instance().leaderPoints;
    if (leaves) {
      rc->LeaveRoom();  // no room here: the save must not wait for the service's answer
    } else {
      engine.Destroy(&rc->gameObject());
      Run(0.05);
    }
    engine::Prefs::Global().Reload();
    EXPECT_EQ(engine::Prefs::Global().GetInt("leaderPoints"), points) << leaves;
    if (!leaves) break;
    EXPECT_FALSE(RoomControllerProbe::SavePending(*rc));
    Run(31.0);  // let the limit lift for the second case
  }
}

TEST_F(Cash, TheWinnersFlashShowsAZeroGainAfterAShortDelay) {
  rc->SetCash(500);
  rc->StartWinnerFlash();
  Run(0.3);
  EXPECT_NE(rc->hud().scoreToAddTmp, "0");
  Run(0.1);
  EXPECT_EQ(rc->hud().scoreToAddTmp, "0");
  EXPECT_EQ(rc->GetCash(), 500);
}
