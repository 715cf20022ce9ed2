// The heads-up display in a real window (under Xvfb in the tests): the pixels of
// a scripted match frame show the crosshair with its gap, the health and cash
// texts, the red hit flash and the scope overlay over the 3D view, at 1280 x 720 and
// on a phone-sized 2000 x 1000 window. With
// VANTORQ_SCREENSHOT_DIR set, the frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "profile/PrefsFile.h"
#include "rules/GameSettings.h"
#include "rules/HitMarker.h"
#include "rules/WeaponCatalogue.h"
#include "scenery/MatchTemplates.h"
#include "tests/support/RoomControllerProbe.h"
#include "tests/support/TestSupport.h"
#include "ui/RoomUI.h"
#include "ui/ScoreboardWidgets.h"
#include "weapons/FPSWeapon.h"
#include "weapons/WeaponModel.h"

using engine::Color;
using engine::Texture;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const Color kSky = Color::FromBytes(40, 70, 120);

struct Pixel {
  int r, g, b;
};

Pixel At(const Texture& frame, int x, int y) {
  const Color c = frame.GetPixel(x, y);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

bool Near(Pixel p, Pixel want, int tolerance = 14) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
         std::abs(p.b - want.b) <= tolerance;
}

Pixel Bytes(const Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

// Pixels in [x0, x1) x [y0, y1) (bottom-left origin) that pass the test.
int Count(const Texture& frame, int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& test) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += test(At(frame, x, y)) ? 1 : 0;
  }
  return n;
}

class HudUnderADisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every case runs in the one process of the display: start from rest.
    GameSettings::currentFOV = GameSettings::defaultFOV;
    GameSettings::currentScopeTexture.clear();
    engine::Prefs::OpenGlobal(folder_.path(), kPrefsFileName);
    renderer_ = engine::Renderer::Open(engine_, {"hud test", width_, height_, false, false});
    if (renderer_ == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
    engine::RenderWorld::Of(engine_).settings.skyColor = kSky;
    BuildScene();
    RegisterMatchTemplates(engine_);
    engine::GameObject* controller = engine_.Instantiate(kMatchControllerTemplate, {0, 40, 0}, engine::math::kIdentity);
    rc_ = controller->GetComponent<RoomController>();
    for (int i = 0; i < 6; ++i) engine_.Frame(1.0 / 60.0);  // the controller's start-up
    ASSERT_TRUE(rc_->doneSetup);
    rc_->CloseMenu(RoomController::Menu::Scoreboard);
    engine::GameObject* soldier = engine_.CreateObject("Soldier");
    rc_->ourPlayer = soldier->AddComponent<PlayerNetwork>();
    RoomControllerProbe::Hud(*rc_).currentHP = 100;
    rc_->distance = 5.0f;
  }

  // A floor, a wall ahead and a red figure in front of the player's eyes.
  void BuildScene() {
    auto box = [&](engine::Vector3 at, engine::Vector3 size, Color color) {
      engine::GameObject* object = engine_.CreateObject("Box");
      object->transform().SetPosition(at);
      auto material = engine::Material::Create(color);
      material->unlit = true;
      object->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(size), material);
    };
    box({0, -1, 10}, {40, 1, 40}, Color::FromBytes(90, 90, 80));
    box({0, 1, 25}, {40, 6, 1}, Color::FromBytes(120, 110, 100));
    box({3, 0.5f, 8}, {0.8f, 2, 0.8f}, Color::FromBytes(170, 40, 40));
    engine::GameObject* eyes = engine_.CreateObject("PlayerCamera");
    eyes->transform().SetPosition({0, 1.2f, 0});
    eyes_ = eyes;
    auto* camera = eyes->AddComponent<engine::Camera>();
    camera->depth = 1.0f;
  }

  std::shared_ptr<Texture> Capture(const char* name) {
    engine_.Frame(1.0 / 60.0);
    renderer_->RequestCapture();
    engine_.Frame(1.0 / 60.0);
    auto frame = renderer_->capturedFrame();
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr) return frame;
    if (const char* dir = std::getenv("VANTORQ_SCREENSHOT_DIR")) {
      engine::PngWriter::Write(*frame, (std::filesystem::path(dir) / (std::string(name) + ".png")).string());
    }
    return frame;
  }

  int width_ = kWidth;  // the window; a phone case sets its own before SetUp
  int height_ = kHeight;
  testing_support::TempFolder folder_{"vantorq-hud"};
  engine::Engine engine_;
  engine::Renderer* renderer_ = nullptr;
  RoomController* rc_ = nullptr;
  engine::GameObject* eyes_ = nullptr;
};

// A landscape phone whose short side is 1000 pixels: the interface scales with
// the width from its 1280 x 720 design.
class HudOnAPhone : public HudUnderADisplay {
 protected:
  HudOnAPhone() {
    width_ = 2000;
    height_ = 1000;
  }
};

}  // namespace

TEST_F(HudOnAPhone, TheTextsGrowWithTheScreenAndTheCrosshairKeepsItsPixels) {
  const auto frame = Capture("hud-phone");
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->width(), 2000);
  const float scale = 2000.0f / 1280.0f;
  auto scaled = [&](int units) { return static_cast<int>(units * scale); };
  const int cx = 1000, cy = 500;
  auto isWhite = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  const Pixel hud = Bytes(GameSettings::HUDColor);
  auto isHud = [&](Pixel p) { return Near(p, hud, 40); };
  // The health "100": as many more lit pixels as the area grows (at 1280 x 720 it lights over 60).
  EXPECT_GT(Count(*frame, cx - scaled(250), scaled(16), cx - scaled(50), scaled(64), isWhite), 60 * 2)
      << "the health text, scaled";
  EXPECT_GT(Count(*frame, scaled(16), 1000 - scaled(50), scaled(150), 1000 - scaled(10), isHud), 60 * 2)
      << "the cash text, scaled";
  // The crosshair is drawn in screen pixels (its gap is the spread in pixels):
  // the same 7-pixel bars at the same 12-pixel gap as at 1280 x 720.
  EXPECT_GE(Count(*frame, cx - 2, cy + 12, cx + 3, cy + 19, isHud), 5) << "top bar";
  EXPECT_GE(Count(*frame, cx - 2, cy - 19, cx + 3, cy - 12, isHud), 5) << "bottom bar";
  EXPECT_EQ(Count(*frame, cx - 6, cy - 6, cx + 7, cy + 7, isHud), 0) << "the gap";
}

TEST_F(HudUnderADisplay, TheCrosshairHealthAndCashShowOverTheView) {
  const auto frame = Capture("hud-fight");
  ASSERT_NE(frame, nullptr);
  const Pixel hud = Bytes(GameSettings::HUDColor);
  const int cx = kWidth / 2, cy = kHeight / 2;
  const int gap = 7 + 5;
  auto isHud = [&](Pixel p) { return Near(p, hud, 40); };
  // Each bar is 7 pixels long, starting `gap` pixels from the centre.
  EXPECT_GE(Count(*frame, cx - 2, cy + gap, cx + 3, cy + gap + 7, isHud), 5) << "top bar";
  EXPECT_GE(Count(*frame, cx - 2, cy - gap - 7, cx + 3, cy - gap, isHud), 5) << "bottom bar";
  EXPECT_GE(Count(*frame, cx - gap - 7, cy - 2, cx - gap, cy + 3, isHud), 5) << "left bar";
  EXPECT_GE(Count(*frame, cx + gap, cy - 2, cx + gap + 7, cy + 3, isHud), 5) << "right bar";
  EXPECT_EQ(Count(*frame, cx - 6, cy - 6, cx + 7, cy + 7, isHud), 0) << "the gap is open";
  // Health "100" in white at the bottom, left of the middle; cash "300" at the top left.
  auto isWhite = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  EXPECT_GT(Count(*frame, cx - 250, 16, cx - 50, 64, isWhite), 60) << "the health text";
  EXPECT_GT(Count(*frame, 16, kHeight - 50, 150, kHeight - 10, isHud), 60) << "the cash text";
  // The touch controls: the fire plate, a light disc over the floor, at the bottom right.
  const Pixel floor = At(*frame, 640, 40);
  const Pixel plate = At(*frame, kWidth - 160, 130);
  EXPECT_GT(plate.r + plate.g + plate.b, floor.r + floor.g + floor.b + 60) << "the fire button plate";
}

TEST_F(HudUnderADisplay, AHitFlashesTheScreenRed) {
  const auto before = Capture("hud-before-hit");
  RoomControllerProbe::Hud(*rc_).doingHitDetector = true;
  RoomControllerProbe::Hud(*rc_).redScreenFade = 3.5f;  // half of full
  const auto flash = Capture("hud-hit");
  ASSERT_NE(before, nullptr);
  ASSERT_NE(flash, nullptr);
  for (const auto& [x, y] : {std::pair{200, 500}, std::pair{900, 300}}) {
    const Pixel a = At(*before, x, y);
    const Pixel b = At(*flash, x, y);
    EXPECT_NEAR(b.r, (a.r + 255) / 2, 12) << "at " << x << ", " << y;
    EXPECT_NEAR(b.g, a.g / 2, 12) << "at " << x << ", " << y;
  }
}

TEST_F(HudUnderADisplay, AimingThroughAScopeHidesTheCrosshairAndDarkensAllButTheLens) {
  GameSettings::currentFOV = 20.0f;
  GameSettings::currentScopeTexture = "SniperScope";
  const auto frame = Capture("hud-scope");
  ASSERT_NE(frame, nullptr);
  auto isBlack = [](Pixel p) { return p.r < 10 && p.g < 10 && p.b < 10; };
  EXPECT_TRUE(isBlack(At(*frame, 100, 360))) << "outside the lens, left";
  EXPECT_TRUE(isBlack(At(*frame, 640, 10))) << "outside the lens, bottom";
  EXPECT_TRUE(isBlack(At(*frame, 640, 420))) << "the vertical cross hair";
  EXPECT_FALSE(isBlack(At(*frame, 560, 440))) << "through the lens";
  const Pixel hud = Bytes(GameSettings::HUDColor);
  EXPECT_EQ(Count(*frame, 620, 340, 660, 380, [&](Pixel p) { return Near(p, hud, 40); }), 0) << "no crosshair";
}

TEST_F(HudUnderADisplay, TheWinnerBannerShowsInTheTeamColourAfterARound) {
  rc_->currentGameMode = "TDM";
  RoomControllerProbe::Round(*rc_).currentGameStatus = RoundStatus::TeamOneWon;
  RoomControllerProbe::Round(*rc_).currentRoundTime = 14.0f;
  const auto frame = Capture("hud-winner");
  ASSERT_NE(frame, nullptr);
  const Pixel team = Bytes(GameSettings::teamAColor);
  // The banner's two lines sit in the strip below the scoreboard's lists, in the middle.
  const int y0 = static_cast<int>(kResultStripAnchorY * kHeight) - 36;
  EXPECT_GT(Count(*frame, 340, y0, 940, y0 + 72, [&](Pixel p) { return Near(p, team, 30); }), 300);
}

TEST_F(HudUnderADisplay, EscapeShowsTheOptionsPanelOverTheHud) {
  engine::Input::Of(engine_).PressKey(engine::KeyCode::Escape);
  for (int i = 0; i < 40; ++i) engine_.Frame(1.0 / 60.0);  // the panel slides in
  const auto frame = Capture("hud-options");
  ASSERT_NE(frame, nullptr);
  // The panel's dark plate covers the middle of the screen: a strip left of its buttons.
  auto isPlate = [](Pixel p) { return p.r < 40 && p.g < 40 && p.b < 50; };
  EXPECT_GT(Count(*frame, 450, 250, 490, 450, isPlate), 7000);
  auto isWhite = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  EXPECT_GT(Count(*frame, 500, 180, 780, 420, isWhite), 200) << "the button labels";
}

TEST_F(HudUnderADisplay, TheCrosshairKeepsADarkRimAgainstABrightSky) {
  engine::RenderWorld::Of(engine_).settings.skyColor = Color::FromBytes(235, 240, 250);
  eyes_->transform().SetEulerAngles({-40.0f, 0.0f, 0.0f});  // up at the sky
  const auto frame = Capture("hud-crosshair-sky");
  ASSERT_NE(frame, nullptr);
  const int cx = kWidth / 2, cy = kHeight / 2;
  auto isDark = [](Pixel p) { return p.r < 90 && p.g < 90 && p.b < 90; };
  auto isBright = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  EXPECT_TRUE(isBright(At(*frame, cx + 60, cy + 60))) << "the view behind is sky";
  // Around the top and the right bar: the rim, a pixel on either side of the 1-pixel bar.
  EXPECT_GE(Count(*frame, cx - 3, cy + 13, cx + 4, cy + 18, isDark), 8) << "the top bar's rim";
  EXPECT_GE(Count(*frame, cx + 13, cy - 3, cx + 18, cy + 4, isDark), 8) << "the right bar's rim";
}

TEST_F(HudUnderADisplay, AHitShowsAMarkerOnTheCrosshairDistinctForTheHeadAndForAKill) {
  const int cx = kWidth / 2, cy = kHeight / 2;
  struct Case {
    const char* name;
    std::optional<HitMarker> marker;
    std::function<bool(Pixel)> looks;
    int atLeast, atMost;
  };
  auto isWhite = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  auto isGold = [](Pixel p) { return p.r > 200 && p.g > 150 && p.g < 230 && p.b < 90; };
  auto isRed = [](Pixel p) { return p.r > 200 && p.g < 90 && p.b < 90; };
  const Case cases[] = {
      {"hud-no-hit", std::nullopt, isWhite, 0, 0},
      {"hud-hit-marker", HitMarker::Body, isWhite, 12, 1000},
      {"hud-hit-marker-head", HitMarker::Head, isGold, 16, 1000},
      {"hud-hit-marker-kill", HitMarker::Kill, isRed, 20, 1000},
  };
  for (const Case& c : cases) {
    if (c.marker) rc_->ShowHitMarker(*c.marker);
    const auto frame = Capture(c.name);
    ASSERT_NE(frame, nullptr);
    // The four strokes lie on the diagonals inside the crosshair's bars.
    const int lit = Count(*frame, cx - 20, cy - 20, cx + 21, cy + 21, c.looks);
    EXPECT_GE(lit, c.atLeast) << c.name;
    EXPECT_LE(lit, c.atMost) << c.name;
  }
  for (int i = 0; i < 40; ++i) engine_.Frame(1.0 / 60.0);  // longer than the kill marker lasts
  const auto after = Capture("hud-hit-marker-gone");
  ASSERT_NE(after, nullptr);
  auto isRedStill = [](Pixel p) { return p.r > 200 && p.g < 90 && p.b < 90; };
  EXPECT_EQ(Count(*after, cx - 20, cy - 20, cx + 21, cy + 21, isRedStill), 0) << "the marker fades";
}

TEST_F(HudUnderADisplay, AHitFromTheLeftShowsAnArcOnTheLeftCurvedAroundTheCrosshair) {
  RoomControllerProbe::Hud(*rc_).doingHitDetector = true;
  RoomControllerProbe::Hud(*rc_).hitLeftFade = 1.0f;
  const auto frame = Capture("hud-hit-arc-left");
  ASSERT_NE(frame, nullptr);
  const int cx = kWidth / 2, cy = kHeight / 2;
  auto isWhite = [](Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; };
  EXPECT_GT(Count(*frame, cx - 170, cy - 64, cx - 130, cy + 64, isWhite), 300) << "the left arc";
  EXPECT_EQ(Count(*frame, cx + 130, cy - 64, cx + 170, cy + 64, isWhite), 0) << "no arc on the right";
  // A piece of a ring around the crosshair, some 160 pixels out: level with the
  // centre its rim lies further out than 50 pixels above, by what a circle gives.
  auto leftmost = [&](int y) {
    for (int x = cx - 180; x < cx - 120; ++x) {
      if (isWhite(At(*frame, x, y))) return x;
    }
    return cx;
  };
  const int level = cx - leftmost(cy);
  EXPECT_GT(level, 150);
  EXPECT_LT(level, 168);
  const int above = cx - leftmost(cy + 50);
  EXPECT_NEAR(static_cast<float>(above), std::sqrt(static_cast<float>(level * level - 50 * 50)), 5.0f);
}

// The effects of a shot as the player sees them: the flash at the muzzle is a hot
// core in a star of petals that lights what stands near it; a tracer, sparks and a
// mark on the wall show where the shot went.
TEST_F(HudUnderADisplay, AShotFlashesLightsItsSurroundingsAndLeavesATracerAndAMark) {
  // A lit grey slab beside the muzzle, for the flash's light to fall on.
  engine::GameObject* slab = engine_.CreateObject("Slab");
  slab->transform().SetPosition({-1.0f, 1.2f, 3.0f});
  slab->AddComponent<engine::MeshRenderer>(engine::Mesh::Box({0.2f, 2.0f, 3.0f}),
                                           engine::Material::Create(Color::FromBytes(110, 110, 110)));
  FPSWeapon* weapon = WeaponModel::Build(engine_, *WeaponCatalogue::Shipped().At(0), true, eyes_->transform(), nullptr);
  weapon->transform().SetLocalPosition({0.15f, -0.15f, 0.5f});
  engine::GameObject* flash = &weapon->muzzleFlash->gameObject();
  const auto dark = Capture("effects-before");
  flash->SetActive(true);
  const auto lit = Capture("effects-flash");
  flash->SetActive(false);
  engine::EffectPool& effects = engine::EffectPool::Of(engine_);
  effects.Tracer({0.2f, 1.1f, 1.0f}, {0.0f, 1.2f, 24.5f}, {1.0f, 0.86f, 0.5f, 1.0f});
  effects.Decal({-0.6f, 1.2f, 24.5f}, {0.0f, 0.0f, -1.0f}, {0.06f, 0.05f, 0.05f, 1.0f}, 0.3f);
  const auto marked = Capture("effects-tracer-mark");
  ASSERT_NE(dark, nullptr);
  ASSERT_NE(lit, nullptr);
  ASSERT_NE(marked, nullptr);
  auto brightness = [](const Texture& frame, int x0, int y0, int x1, int y1) {
    long sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Pixel p = At(frame, x, y);
        sum += p.r + p.g + p.b;
      }
    }
    return sum;
  };
  // The slab fills the left of the view; the flash's light brightens it.
  EXPECT_GT(brightness(*lit, 100, 250, 300, 450), brightness(*dark, 100, 250, 300, 450) * 11 / 10)
      << "the flash lights the slab";
  auto isHot = [](Pixel p) { return p.r > 240 && p.g > 200; };
  EXPECT_GT(Count(*lit, 600, 150, 1000, 420, isHot), Count(*dark, 600, 150, 1000, 420, isHot) + 20)
      << "the flash itself";
  auto isMark = [](Pixel p) { return p.r < 40 && p.g < 40 && p.b < 40; };
  EXPECT_GT(Count(*marked, 560, 330, 660, 400, isMark), 10) << "the mark on the wall";
}
