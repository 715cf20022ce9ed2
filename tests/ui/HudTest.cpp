// The heads-up display's texts and images, read from the widgets after frames
// of a scripted match controller (no window).
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayerNetwork.h"
#include "tests/support/RoomControllerProbe.h"
#include "tests/ui/RoomUIFixture.h"
#include "ui/HudTexts.h"
#include "weapons/WeaponSet.h"

using engine::Vector2;

class Hud : public RoomUIFixture {
 protected:
  PlayerNetwork* Spawn() {
    engine::GameObject* soldier = engine.CreateObject("Soldier");
    auto* network = soldier->AddComponent<PlayerNetwork>();
    rc->ourPlayer = network;
    return network;
  }
};

TEST(HudTexts, TheRespawnCountdownShowsFromZeroAndHidesBelow) {
  EXPECT_EQ(HudTexts::RespawnCountdown(5), "YOU WILL RESPAWN IN: 5 SECONDS");
  EXPECT_EQ(HudTexts::RespawnCountdown(0), "YOU WILL RESPAWN IN: 0 SECONDS");
  EXPECT_EQ(HudTexts::RespawnCountdown(-1), "");
}

TEST(HudTexts, TheAmmunitionCountsRoundsOfAGunAndNoneOfTheKnife) {
  struct Case {
    FireType fireType;
    int clip, reserve;
    const char* text;
  };
  for (const Case c : {Case{FireType::MachineGun, 30, 90, "30 / 90"}, Case{FireType::Rocket, 1, 2, "1 / 2"},
                       Case{FireType::Knife, 1, 0, "MELEE"}}) {
    WeaponSet record(nullptr, nullptr);
    record.fireType = c.fireType;
    record.bulletsPerClip = c.clip;
    record.reserveBullets = c.reserve;
    EXPECT_EQ(HudTexts::Ammunition(&record), c.text);
  }
  EXPECT_EQ(HudTexts::Ammunition(nullptr), "");
}

TEST(HudTexts, KillFeedLinesColourEachSideAndLeaveOutEmptyOnes) {
  ActionReport kill{"Alice", "[AK-47]", "Bob", GameSettings::teamAColor, GameSettings::teamBColor};
  EXPECT_EQ(HudTexts::KillFeedRich(kill),
            "<color=#3F81BA>Alice</color> <color=#1DD9F2>[AK-47]</color> <color=#53BF49>Bob</color>");
  EXPECT_EQ(HudTexts::KillFeedPlain(kill), "Alice [AK-47] Bob");
  ActionReport joined{"", "Carol joined room", "", engine::kWhite, engine::kWhite};
  EXPECT_EQ(HudTexts::KillFeedRich(joined), "<color=#1DD9F2>Carol joined room</color> ");
  EXPECT_EQ(HudTexts::KillFeedPlain(joined), "Carol joined room ");
}

TEST_F(Hud, HealthCashClockAndCountdownsFollowTheMatch) {
  Build();
  EXPECT_EQ(ui->HPText->text, "") << "no soldier yet";
  EXPECT_EQ(ui->spectatorText->text, "SPECTATING");
  rc->SetCash(450);
  RoomControllerProbe::Round(*rc).roundDuration = 300.0f;
  RoomControllerProbe::Round(*rc).currentRespawnTime = 3;
  Frames(1);
  EXPECT_EQ(ui->cashText->text, "450");
  EXPECT_EQ(ui->roundTimeText->text, rc->round().roundTimeString);
  EXPECT_NE(ui->roundTimeText->text, "00:00");
  EXPECT_EQ(ui->respawnTimeText.mainText->text, "YOU WILL RESPAWN IN: 3 SECONDS");
  EXPECT_EQ(ui->respawnTimeText.textShadow->text, "YOU WILL RESPAWN IN: 3 SECONDS");

  Spawn();
  RoomControllerProbe::Hud(*rc).currentHP = -1;  // not written by the master yet
  Frames(1);
  EXPECT_EQ(ui->HPText->text, "");
  RoomControllerProbe::Hud(*rc).currentHP = 87;
  RoomControllerProbe::Round(*rc).currentRespawnTime = -1;
  RoomControllerProbe::Round(*rc).timeToPurchase = 12;
  rc->eneteredBuySpot = true;
  Frames(1);
  EXPECT_EQ(ui->HPText->text, "87");
  EXPECT_EQ(ui->respawnTimeText.mainText->text, "");
  EXPECT_EQ(ui->secondLeftText->text, "12");
  EXPECT_FALSE(ui->buyMenuBg->activeSelf()) << "a soldier without a team gets no buy hint";
  EXPECT_EQ(ui->refillAmmoText.mainText->text, "Tap here to refill ammo");
  EXPECT_TRUE(ui->crosshairRoot->activeSelf());
  EXPECT_EQ(ui->spectatorText->text, "");
  EXPECT_TRUE(ui->soldierHud->activeSelf());
  EXPECT_TRUE(ui->buttonsHolder->activeSelf());

  RoomControllerProbe::Round(*rc).timeToPurchase = 0;
  rc->ourPlayer = nullptr;
  Frames(1);
  EXPECT_EQ(ui->HPText->text, "");
  EXPECT_FALSE(ui->crosshairRoot->activeSelf());
  EXPECT_FALSE(ui->soldierHud->activeSelf()) << "a spectator sees no empty health and ammunition labels";
  EXPECT_FALSE(ui->buttonsHolder->activeSelf()) << "nor the touch controls";
}

TEST_F(Hud, TheCrosshairOpensWithTheShotGapAndHidesWhileAiming) {
  Build();
  Spawn();
  rc->distance = 15.5f;
  Frames(1);
  // The match controller closes the gap a little every frame; read it as drawn.
  const float gap = 7.0f + rc->distance;
  const Vector2 centre{640, 360};
  const Vector2 top = Vector2(ui->crosshairSet[0]->transform().position());
  const Vector2 left = Vector2(ui->crosshairSet[2]->transform().position());
  EXPECT_NEAR(top.x, centre.x, 1e-3f);
  EXPECT_NEAR(top.y, centre.y + gap, 0.5f);
  EXPECT_NEAR(left.x, centre.x - gap, 0.5f);
  EXPECT_GT(gap, 7.0f + 5.0f);
  GameSettings::currentFOV = 30.0f;
  Frames(1);
  EXPECT_FALSE(ui->crosshairRoot->activeSelf());
}

TEST_F(Hud, AScopePictureFillsTheScreenHeightKeepingItsProportions) {
  Build(1280, 720);
  Spawn();
  GameSettings::currentScopeTexture = "SniperScope";
  Frames(1);
  EXPECT_TRUE(ui->sniperHolder->activeSelf());
  EXPECT_EQ(ui->sniperScope->rectTransform().size(), Vector2(1440, 720));
  GameSettings::currentScopeTexture.clear();
  Frames(1);
  EXPECT_FALSE(ui->sniperHolder->activeSelf());
}

TEST_F(Hud, AHitFlashesRedWithTheMarkersAndClearsAfterwards) {
  Build();
  RoomControllerProbe::Hud(*rc).doingHitDetector = true;
  RoomControllerProbe::Hud(*rc).redScreenFade = 1.0f;
  RoomControllerProbe::Hud(*rc).hitLeftFade = 0.8f;
  Frames(1);
  EXPECT_NEAR(ui->redScreen->color.a, 1.0f / 7.0f, 1e-6f);
  EXPECT_EQ(ui->redScreen->color.r, 1.0f);
  EXPECT_EQ(ui->redScreen->rectTransform().size(), Vector2(1280, 720));
  EXPECT_FLOAT_EQ(ui->hitDetectorSet[2]->color.a, 0.8f);
  EXPECT_FLOAT_EQ(ui->hitDetectorSet[0]->color.a, 0.0f);
  RoomControllerProbe::Hud(*rc).doingHitDetector = false;
  Frames(1);
  EXPECT_EQ(ui->redScreen->color.a, 0.0f);
  EXPECT_EQ(ui->hitDetectorSet[2]->color.a, 0.0f);
}

TEST_F(Hud, TheKillFeedRedrawsOnRequestAndEmptiesUnusedRows) {
  Build();
  RoomControllerProbe::Hud(*rc).actionReports.clear();
  for (const char* name : {"A", "B", "C"}) {
    RoomControllerProbe::Hud(*rc).actionReports.push_back(
        {name, "killed", "X", GameSettings::teamAColor, GameSettings::teamBColor});
  }
  GameSettings::updateActionReports = true;
  Frames(1);
  EXPECT_FALSE(GameSettings::updateActionReports);
  ASSERT_EQ(ui->actionReports.size(), 5u);
  EXPECT_EQ(ui->actionReports[1].textShadow->text, "B killed X");
  EXPECT_EQ(ui->actionReports[3].mainText->text, "");
  EXPECT_EQ(ui->actionReports[4].textShadow->text, "");
  const Vector2 second = Vector2(ui->actionReports[1].mainText->transform().position());
  EXPECT_EQ(second, Vector2(1280 - 10, 720 - 10 - 25));
  // Rows keep their texts until the next request.
  RoomControllerProbe::Hud(*rc).actionReports.clear();
  Frames(1);
  EXPECT_EQ(ui->actionReports[0].textShadow->text, "A killed X");
}

// A notch on the left, rounded corners at the top right and a gesture bar: the
// texts at the edges keep their margins from the safe area, the middle ones stay
// centred between its sides.
TEST_F(Hud, TheEdgeTextsKeepClearOfTheSafeAreaInsets) {
  engine::Screen::Of(engine).SetSafeInsets({90, 40, 24, 30});
  Build(2340, 1080);
  const auto corner = [](const engine::Text* text, Vector2 pivotAt) {
    engine::Vector3 corners[4];
    text->rectTransform().GetWorldCorners(corners);
    return Vector2(corners[0]) * (Vector2(1.0f) - pivotAt) + Vector2(corners[2]) * pivotAt;
  };
  EXPECT_EQ(corner(ui->cashText.Get(), {0, 1}), Vector2(90 + 16, 1080 - 24 - 10)) << "top-left, under the notch";
  EXPECT_EQ(Vector2(ui->actionReports[0].mainText->transform().position()), Vector2(2340 - 40 - 10, 1080 - 24 - 10))
      << "top-right, inside the rounded corner";
  EXPECT_EQ(corner(ui->HPText.Get(), {1, 0}).y, 30 + 16) << "bottom, above the gesture bar";
  EXPECT_FLOAT_EQ(Vector2(ui->roundTimeText->transform().position()).x, 90 + (2340 - 90 - 40) / 2.0f);
}
