// The scoreboard and the buy menu in a real window (under Xvfb in the tests),
// in a real room on the loopback network: the pixels of the open team
// scoreboard show its window, the team colours, a row and the usable team
// button; those of the open buy menu show the equipped item, the prices in their
// colours and a weapon picture; the round's result banner leaves the headers
// and rows of the scoreboard in view. On the screens of phones and tablets from
// 4:3 to 21:9, every button of both menus lies on the screen, none overlapping. With VANTORQ_SCREENSHOT_DIR set, the
// frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/render/PngWriter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"
#include "tests/support/MatchRoom.h"
#include "tests/support/RoomControllerProbe.h"
#include "tests/support/ShownWidgets.h"
#include "ui/BuyMenu.h"
#include "ui/Scoreboard.h"
#include "ui/ScoreboardWidgets.h"

using engine::Color;
using engine::Texture;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Pixel {
  int r, g, b;
};

Pixel At(const Texture& frame, int x, int y) {
  const Color c = frame.GetPixel(x, y);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

Pixel Bytes(const Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

bool Near(Pixel p, Pixel want, int tolerance) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
         std::abs(p.b - want.b) <= tolerance;
}

// Pixels in [x0, x1) x [y0, y1) (bottom-left origin) that pass the test.
int Count(const Texture& frame, int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& test) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += test(At(frame, x, y)) ? 1 : 0;
  }
  return n;
}

}  // namespace

class MenusUnderADisplay : public MatchRoom {
 protected:
  void SetUp() override {
    MatchRoom::SetUp();
    other_ = &Join("Bea", Settings("TDM"));
    player_ = &Join("Alan", Settings("TDM"));
    renderer_ = engine::Renderer::Open(*player_->engine, {"menu test", kWidth, kHeight, false, false});
    if (renderer_ == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
    other_->local()->SetCustomProperties({{keys::kTeam, 1}, {keys::kPing, 21}});
    MasterWrites(*other_, *other_, {{keys::kKills, 4}, {keys::kDeaths, 2}, {keys::kPlayerHP, 100}});
    RunFor(0.5);
  }

  std::shared_ptr<Texture> Capture(const char* name) {
    Step();
    renderer_->RequestCapture();
    Step();
    auto frame = renderer_->capturedFrame();
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr) return frame;
    if (const char* dir = std::getenv("VANTORQ_SCREENSHOT_DIR")) {
      engine::PngWriter::Write(*frame, (std::filesystem::path(dir) / (std::string(name) + ".png")).string());
    }
    return frame;
  }

  MatchPeer* other_ = nullptr;
  MatchPeer* player_ = nullptr;
  engine::Renderer* renderer_ = nullptr;
};

TEST_F(MenusUnderADisplay, TheTeamScoreboardShowsItsWindowTeamsRowsAndTheUsableTeamButton) {
  RunFor(1.2);  // the rows are rebuilt every second
  ASSERT_TRUE(player_->rc->gameObject().GetComponent<Scoreboard>()->TDMWindow->activeSelf());
  const auto frame = Capture("menu-scoreboard");
  ASSERT_NE(frame, nullptr);
  // The window's dark plate (the scene shows faintly through it), left of the team columns.
  auto isPlate = [](Pixel p) { return p.r < 70 && p.g < 75 && p.b < 95; };
  EXPECT_GT(Count(*frame, 70, 200, 105, 500, isPlate), 9000);
  // The team headers in their colours, over the two columns.
  const Pixel teamA = Bytes(GameSettings::teamAColor), teamB = Bytes(GameSettings::teamBColor);
  EXPECT_GT(Count(*frame, 110, 550, 610, 606, [&](Pixel p) { return Near(p, teamA, 30); }), 150);
  EXPECT_GT(Count(*frame, 670, 550, 1170, 606, [&](Pixel p) { return Near(p, teamB, 30); }), 150);
  // Bea's row in team 1, none in team 2.
  auto isWhite = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  EXPECT_GT(Count(*frame, 130, 486, 600, 514, isWhite), 40) << "a row in team 1";
  EXPECT_EQ(Count(*frame, 690, 486, 1160, 514, isWhite), 0) << "no row in team 2";
  // Team 1 is larger: its button is greyed, team 2's shows in the accent colour.
  auto isAccent = [](Pixel p) { return p.r > 200 && p.g > 100 && p.g < 150 && p.b < 70; };
  EXPECT_GT(Count(*frame, 250, 60, 390, 100, isAccent), 2000) << "JOIN BLUE";
  EXPECT_LT(Count(*frame, 90, 60, 230, 100, isAccent), 200) << "JOIN BLACK is not usable";
}

TEST_F(MenusUnderADisplay, TheBuyMenuShowsTheEquippedItemPricesInTheirColoursAndAPicture) {
  RoomController& rc = *player_->rc;
  player_->rc->gameObject().GetComponent<Scoreboard>()->OnTeamBClick();
  RunUntil([&] { return static_cast<bool>(rc.ourPlayer); });
  ASSERT_TRUE(rc.ourPlayer);
  rc.SetCash(1000);
  rc.OpenBuyMenu();
  RunFor(0.2);
  ASSERT_TRUE(rc.gameObject().GetComponent<BuyMenu>()->buyMenuMain->activeSelf());
  const auto frame = Capture("menu-buy");
  ASSERT_NE(frame, nullptr);
  // Items: 400 x 170 in three columns from (22, 639) down; the first is equipped.
  const Pixel equipped = Bytes(Color::FromBytes(34, 84, 120));
  const Pixel ordinary = Bytes(Color::FromBytes(30, 38, 56));
  EXPECT_TRUE(Near(At(*frame, 322, 479), equipped, 20)) << "the equipped item";
  EXPECT_TRUE(Near(At(*frame, 734, 479), ordinary, 20)) << "an ordinary item";
  // "0 $" in the affordable colour, "1200 $" (AKM) above the cash in red.
  const Pixel green = Bytes(GameSettings::drawColor), red = Bytes(GameSettings::customRedColor);
  EXPECT_GT(Count(*frame, 280, 605, 412, 631, [&](Pixel p) { return Near(p, green, 40); }), 30);
  EXPECT_GT(Count(*frame, 692, 605, 824, 631, [&](Pixel p) { return Near(p, red, 40); }), 60);
  EXPECT_EQ(Count(*frame, 692, 605, 824, 631, [&](Pixel p) { return Near(p, green, 40); }), 0);
  // The first item's weapon picture in its metal tone.
  const Pixel metal = Bytes(Color::FromBytes(58, 62, 70));
  EXPECT_GT(Count(*frame, 34, 522, 194, 586, [&](Pixel p) { return Near(p, metal, 8); }), 1500);
}

TEST_F(MenusUnderADisplay, TheRoundResultBannerLeavesTheScoreboardHeadersAndRowsInView) {
  RunFor(1.2);
  const auto before = Capture("menu-scoreboard-before-result");
  ASSERT_NE(before, nullptr);
  // Only the banner runs from here: the round's end is staged on the controller.
  RoomController& rc = *player_->rc;
  rc.SetEnabled(false);
  RoomControllerProbe::Round(rc).currentGameStatus = RoundStatus::TeamTwoWon;
  RoomControllerProbe::Round(rc).currentRoundTime = 12.0f;
  RunFor(0.2);
  ASSERT_TRUE(rc.showScoreBoard());
  const auto frame = Capture("menu-round-result");
  ASSERT_NE(frame, nullptr);
  const Pixel teamA = Bytes(GameSettings::teamAColor), teamB = Bytes(GameSettings::teamBColor);
  // Headers, captions and the first rows read exactly as before the banner.
  auto same = [&](int x0, int y0, int x1, int y1) {
    int differ = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) differ += Near(At(*frame, x, y), At(*before, x, y), 12) ? 0 : 1;
    }
    return differ;
  };
  EXPECT_LT(same(110, 420, 1170, 606), 200) << "the headers, captions and first rows are not covered";
  // The banner's text in the winner's colour, in the strip below the lists.
  const int bannerY0 = static_cast<int>(kResultStripAnchorY * kHeight) - 36;
  EXPECT_GT(Count(*frame, 320, bannerY0, 960, bannerY0 + 72, [&](Pixel p) { return Near(p, teamB, 30); }), 300);
  EXPECT_GT(Count(*frame, 110, 550, 610, 606, [&](Pixel p) { return Near(p, teamA, 30); }), 150);
}

TEST_F(MenusUnderADisplay, TheScoreboardAndTheBuyMenuFitEveryScreenShape) {
  const std::pair<int, int> screens[] = {{1024, 768}, {1280, 720}, {2340, 1080}, {2400, 1080}, {2960, 1440}};
  const auto onEach = [&](const std::string& menu) {
    for (const auto& [width, height] : screens) {
      engine::Screen::Of(*player_->engine).SetResolution(width, height, false);
      RunFor(0.1);  // the window takes the size, the layout follows
      testing_support::ExpectFitsOnScreen(*player_->engine,
                                          menu + " at " + std::to_string(width) + "x" + std::to_string(height));
    }
  };
  ASSERT_TRUE(player_->rc->gameObject().GetComponent<Scoreboard>()->TDMWindow->activeSelf());
  onEach("team scoreboard");
  RoomController& rc = *player_->rc;
  rc.gameObject().GetComponent<Scoreboard>()->OnTeamBClick();
  RunUntil([&] { return static_cast<bool>(rc.ourPlayer); });
  ASSERT_TRUE(rc.ourPlayer);
  rc.SetCash(1000);
  rc.OpenBuyMenu();
  RunFor(0.2);
  ASSERT_TRUE(rc.gameObject().GetComponent<BuyMenu>()->buyMenuMain->activeSelf());
  onEach("buy menu");
}
