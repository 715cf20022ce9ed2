// The leader shop, the politician choice and the daily bonus chest, through the
// menu scene's widgets.
#include "LobbyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "lobby/LeaderShopTab.h"
#include "lobby/TreasureChest.h"
#include "profile/GameController.h"

namespace {
LeaderShopTab& EntryOf(engine::GameObject& page, int column) {
  return *page.transform().Find("Entry" + std::to_string(column))->gameObject().GetComponent<LeaderShopTab>();
}
}  // namespace

using LeaderShop = LobbyFixture;

TEST_F(LeaderShop, TheShopPagesWrapAroundBothWays) {
  ConnectMenu& menu = StartGame();
  Press("LeaderShopButton");
  EXPECT_TRUE(Shown("LeaderShop"));
  EXPECT_EQ(menu.leaderShopInfoText->text, "1/4");
  EXPECT_TRUE(Shown("Page1"));
  Press("PagePrevious");
  EXPECT_EQ(menu.leaderShopInfoText->text, "4/4");
  EXPECT_TRUE(Shown("Page4"));
  EXPECT_FALSE(Shown("Page1"));
  Press("PageNext");
  EXPECT_EQ(menu.leaderShopInfoText->text, "1/4");
  Press("ShopClose");
  EXPECT_FALSE(Shown("LeaderShop"));
}

TEST_F(LeaderShop, BuyingNeedsEnoughPointsAndAnOwnedEntryShowsItsOwnedButton) {
  ConnectMenu& menu = StartGame();
  GameController& profile = GameController::Instance();
  Press("LeaderShopButton");
  LeaderShopTab& first = EntryOf(Widget("Page1"), 0);  // 100 points for "SKILLFUL"
  ASSERT_EQ(first.cost, 100);
  const auto usable = [&](const char* button) { return Widget(button).GetComponent<engine::Button>()->interactable(); };
  for (const int points : {0, 99}) {
    profile.leaderPoints = points;
    Step();
    EXPECT_FALSE(usable("Page1/Entry0/BuyButton")) << points << " points: the BUY is greyed";
    Press("Page1/Entry0/BuyButton");
    EXPECT_EQ(profile.leaderPoints, points);
    EXPECT_TRUE(profile.titlesOwned.empty());
  }
  first.OnButtonClick();  // reached anyway, the purchase is still refused
  EXPECT_TRUE(log.Contains("Not enought points"));
  EXPECT_EQ(TextOf("ErrorBanner"), "YOU DON'T HAVE ENOUGH LEADER POINTS!");
  EXPECT_TRUE(profile.titlesOwned.empty());

  profile.leaderPoints = 100;
  Step();
  EXPECT_TRUE(usable("Page1/Entry0/BuyButton"));
  Press("Page1/Entry0/BuyButton");
  EXPECT_EQ(profile.leaderPoints, 0);
  EXPECT_EQ(profile.titlesOwned, std::vector<int>{1});
  EXPECT_TRUE(log.Contains("can buy"));
  EXPECT_FALSE(Shown("Page1/Entry0/BuyButton"));
  EXPECT_TRUE(Shown("Page1/Entry0/OwnedButton"));
  EXPECT_EQ(menu.leadershopPointsText->text, "0");

  // A new lobby (as after a restart with the profile loaded) shows the title as owned.
  StartGame();
  Press("LeaderShopButton");
  EXPECT_TRUE(Shown("Page1/Entry0/OwnedButton"));
  EXPECT_TRUE(Shown("Page1/Entry1/BuyButton"));
}

TEST_F(LeaderShop, ThePoliticianChoiceSkipsTheLockedOneUntilItIsBought) {
  ConnectMenu& menu = StartGame();
  GameController& profile = GameController::Instance();
  ASSERT_EQ(profile.politicianNr, -1);
  OpenRoomBrowser(menu, 4);
  EXPECT_TRUE(Shown("CharSelection"));  // the first visit picks at random and asks
  EXPECT_NE(profile.politicianNr, 1);
  EXPECT_EQ(menu.state().availableChar, (std::vector<int>{0, 2, 3}));
  const auto cycle = [&](const char* button) {
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
      Press(button);
      seen.push_back(profile.politicianNr);
      EXPECT_EQ(menu.politicianName->text, menu.previewPoliticians[static_cast<size_t>(profile.politicianNr)]->name);
      EXPECT_TRUE(menu.previewPoliticians[static_cast<size_t>(profile.politicianNr)]->activeSelf());
    }
    return seen;
  };
  profile.politicianNrSelect = 0;
  menu.SetPolitician();
  EXPECT_EQ(cycle("PolNext"), (std::vector<int>{2, 3, 0, 2}));
  Press("ChooseCharButton");
  EXPECT_FALSE(Shown("CharSelection"));

  profile.leaderPoints = 1500;
  Press("BackButton");
  Press("LeaderShopButton");
  Press("PageNext");
  Press("PageNext");
  Press("PageNext");  // page 4: the locked politician
  Press("Page4/Entry0/BuyButton");
  EXPECT_TRUE(profile.isCharUnlocked);
  EXPECT_FALSE(Shown("Page4/Entry0/Reward"));
  Press("ShopClose");
  Press("PlayButton");  // the region stays chosen for this lobby visit
  EXPECT_TRUE(Shown("RoomSelection"));
  ASSERT_TRUE(RunUntil([&] { return !menu.state().refreshingRooms; }));  // no rooms yet: it looks again
  Step();
  EXPECT_FALSE(Shown("CharSelection"));  // a politician is chosen already
  EXPECT_EQ(menu.state().availableChar, (std::vector<int>{0, 1, 2, 3}));
  Press("CharacterButton");
  profile.politicianNrSelect = 0;
  menu.SetPolitician();
  EXPECT_EQ(cycle("PolBack"), (std::vector<int>{3, 2, 1, 0}));
  Press("BackButton");
  EXPECT_FALSE(Shown("CharSelection")) << "the choice leaves with the room browser";
}

using DailyChest = LobbyFixture;

TEST_F(DailyChest, TheDailyChestIsDrawnOnceOpenedByAPressAndGrantsOnlyOnce) {
  ConnectMenu& menu = StartGame();
  GameController& profile = GameController::Instance();
  profile.daysPlayed = 0;
  profile.leaderPoints = 5;
  Press("DailyBonusButton");
  EXPECT_TRUE(Shown("DailyBonusCanvas"));
  EXPECT_FALSE(Shown("MainCanvas"));
  EXPECT_TRUE(Shown("ChestCamera"));
  ASSERT_TRUE(profile.dailyBonusShown);
  const int kind = profile.whichDailyBonus;
  const int chest = profile.whichChest;
  Press("DailyClose");
  EXPECT_TRUE(Shown("MainCanvas"));
  Press("DailyBonusButton");  // the same chest again
  EXPECT_EQ(profile.whichDailyBonus, kind);
  EXPECT_EQ(profile.whichChest, chest);
  EXPECT_EQ(menu.dailyBonusInfo->text,
            kind == 1 ? "Yours daily bonus is extra Starting money, click on chest to get reward !"
                      : "Yours daily bonus is extra Leader Points, click on chest to get reward !");

  // The player clicks the chest where the chest camera shows it.
  TreasureChest& shown = *(kind == 1 ? menu.extraMoneyChests : menu.leaderPointsChests)[static_cast<size_t>(chest)];
  ASSERT_TRUE(shown.gameObject().activeInHierarchy());
  RunFor(0.1);  // the physics world takes the chest's collider
  const engine::Vector3 at =
      menu.chestcamera->WorldToScreenPoint(shown.transform().position() + engine::Vector3(0, 0.35f, 0));
  engine::Input::Of(*game).PressMouseButton(0, {at.x, at.y});
  Step();
  engine::Input::Of(*game).ReleaseMouseButton(0, {at.x, at.y});
  Step();
  EXPECT_TRUE(shown.isOpen());
  EXPECT_TRUE(profile.dailyBonusCollected);
  EXPECT_FALSE(shown.gameObject().GetComponent<engine::BoxCollider>()->enabled());
  const int reward = profile.rewardValue;
  if (kind == 0) {
    EXPECT_GE(reward, 10);
    EXPECT_LE(reward, 20);
    EXPECT_EQ(profile.leaderPoints, 5 + reward);
    EXPECT_EQ(menu.bonusReward->text, "Your reward is: " + std::to_string(reward) + " Leader points !");
  } else {
    EXPECT_GE(reward, 15);
    EXPECT_LE(reward, 30);
    EXPECT_EQ(profile.leaderPoints, 5);
    EXPECT_EQ(menu.bonusReward->text, "Your reward is: " + std::to_string(reward) + " extra money !");
  }
  RunFor(1.1);
  EXPECT_TRUE(Shown("RewardSound"));
  RunFor(2.0);
  EXPECT_TRUE(log.Contains("date "));

  // Reopening the window in the same process shows the open chest, with no second grant.
  const int points = profile.leaderPoints;
  Press("DailyClose");
  Press("DailyBonusButton");
  engine::Input::Of(*game).PressMouseButton(0, {at.x, at.y});
  Step();
  engine::Input::Of(*game).ReleaseMouseButton(0, {at.x, at.y});
  RunFor(0.5);
  EXPECT_EQ(profile.leaderPoints, points);
  EXPECT_EQ(profile.rewardValue, reward);
}

TEST_F(DailyChest, AChestCollectedBeforeARestartShowsItsAmountAgain) {
  GameController& profile = GameController::Instance();
  profile.dailyBonusCollected = true;
  profile.whichDailyBonus = 1;
  profile.whichChest = 0;
  profile.rewardValue = 250;
  ConnectMenu& menu = StartGame();
  Press("DailyBonusButton");
  EXPECT_TRUE(menu.extraMoneyChests[0]->isOpen());
  EXPECT_FALSE(menu.extraMoneyChests[0]->createBoxCollider);
  EXPECT_EQ(menu.bonusReward->text, "Your reward was: 250 extra money !");
  EXPECT_EQ(menu.dailyBonusInfo->text, "You have collected your daily extra money already !");
  RunFor(1.5);
  EXPECT_FALSE(Shown("RewardSound"));  // no sound for an amount shown again
}

TEST_F(DailyChest, AFingerOpensTheChestToo) {
  ConnectMenu& menu = StartGame();
  GameController& profile = GameController::Instance();
  Press("DailyBonusButton");  // a finger, like every press of this fixture
  TreasureChest& chest =
      *(profile.whichDailyBonus == 1 ? menu.extraMoneyChests : menu.leaderPointsChests)[profile.whichChest];
  RunFor(0.1);
  const engine::Vector3 at =
      menu.chestcamera->WorldToScreenPoint(chest.transform().position() + engine::Vector3(0, 0.35f, 0));
  engine::Input::Of(*game).BeginTouch(0, {at.x, at.y});
  Step();
  engine::Input::Of(*game).EndTouch(0, {at.x, at.y});
  Step();
  EXPECT_TRUE(chest.isOpen());
  EXPECT_TRUE(profile.dailyBonusCollected);
}
