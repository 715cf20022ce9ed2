// Process-wide settings: colours, masking; the player's settings and their ranges.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "rules/GameSettings.h"
#include "rules/PlayerSettings.h"

TEST(GameSettings, ColorToHexGivesSixUpperCaseDigitsWithoutAlpha) {
  EXPECT_EQ(GameSettings::ColorToHex(GameSettings::teamAColor), "3F81BA");
  EXPECT_EQ(GameSettings::ColorToHex(GameSettings::teamBColor), "53BF49");
  EXPECT_EQ(GameSettings::ColorToHex(GameSettings::HUDColor), "1DD9F2");
  EXPECT_EQ(GameSettings::ColorToHex({2.0f, -1.0f, 0.5f, 0.0f}), "FF0080");  // clamped; 127.5 rounds to even 128
}

TEST(GameSettings, InitialValuesAreTheGamesDefaults) {
  EXPECT_EQ(GameSettings::switchWeaponIndex, 1);
  EXPECT_EQ(GameSettings::defaultFOV, 60.0f);
  EXPECT_EQ(GameSettings::currentFOV, 60.0f);
  EXPECT_EQ(GameSettings::teamAName, "Team Black");
  EXPECT_EQ(GameSettings::teamBName, "Team Blue");
  EXPECT_EQ(GameSettings::armsRaceNumber, 17);
  EXPECT_EQ(GameSettings::actionReportsLimit, 5);
  EXPECT_EQ(GameSettings::mouseSensitivity, 1.5f);
  EXPECT_EQ(GameSettings::currentFPS, 100.0f);
  EXPECT_EQ(GameSettings::ourTeam, 0);
  EXPECT_FALSE(GameSettings::menuOpened);
  EXPECT_FALSE(GameSettings::rc);
  EXPECT_TRUE(GameSettings::currentGameMode.empty());
}

TEST(Masking, SpendingFromMaskedCashAddsToTheStoredNumber) {
  int stored = GameSettings::cnst - 300;
  stored += 100;  // spend 100
  EXPECT_EQ(stored, GameSettings::cnst - 200);
  EXPECT_EQ(GameSettings::UnmaskAmount(stored), 200);
  EXPECT_EQ(GameSettings::UnmaskAmount(GameSettings::MaskAmount(-50)), -50);
  EXPECT_EQ(GameSettings::UnmaskCount(GameSettings::MaskCount(30)), 30);
  EXPECT_NE(GameSettings::MaskCount(30), 30);
}

// Run by the next test in a fresh process.
TEST(Masking, DISABLED_PrintTheConstant) { std::printf("cnst=%d\n", GameSettings::cnst); }

TEST(Masking, TheConstantIsFixedWithinAProcessAndDrawnAnewInAnother) {
  const int drawn = GameSettings::cnst;
  EXPECT_GE(drawn, 100'000'000) << "large enough to hide small amounts";
  EXPECT_LE(drawn, 900'000'000) << "small enough that masked values stay inside 32 bits";
  const int storedEarly = GameSettings::MaskAmount(300);
  std::string other;
  for (int attempt = 0; attempt < 2 && (other.empty() || other == std::to_string(GameSettings::cnst)); ++attempt) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "'" + self + "' --gtest_also_run_disabled_tests --gtest_filter=Masking.DISABLED_PrintTheConstant";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[256];
    other.clear();
    while (std::fgets(line, sizeof line, child) != nullptr) {
      const std::string text(line);
      if (text.rfind("cnst=", 0) == 0) other = text.substr(5, text.find('\n') - 5);
    }
    ::pclose(child);
  }
  ASSERT_FALSE(other.empty());
  EXPECT_NE(other, std::to_string(drawn));
  EXPECT_EQ(GameSettings::UnmaskAmount(storedEarly), 300) << "an amount masked early still reads back";
}

TEST(PlayerSettings, StepsStayInTheirRangesAndBadStoredValuesArePulledIn) {
  struct Case {
    float value;
    int steps;
    float sensitivity, volume;
  };
  for (const Case c : {Case{1.0f, 1, 1.1f, 1.0f}, Case{1.0f, -3, 0.7f, 0.7f}, Case{0.2f, -1, 0.2f, 0.1f},
                       Case{2.95f, 2, 3.0f, 1.0f}, Case{0.0f, 0, 0.2f, 0.0f}}) {
    EXPECT_FLOAT_EQ(PlayerSettings::StepSensitivity(c.value, c.steps), c.sensitivity) << c.value << " " << c.steps;
    EXPECT_FLOAT_EQ(PlayerSettings::StepVolume(c.value, c.steps), c.volume) << c.value << " " << c.steps;
  }
  EXPECT_EQ(PlayerSettings::StepFieldOfView(60, 1), 65);
  EXPECT_EQ(PlayerSettings::StepFieldOfView(88, 1), 90);
  EXPECT_EQ(PlayerSettings::StepFieldOfView(50, -1), 50);
  EXPECT_EQ(PlayerSettings::StepCrosshairSize(14, 1), 14);
  EXPECT_EQ(PlayerSettings::StepCrosshairColour(0, -1), 4);
  EXPECT_EQ(PlayerSettings::StepCrosshairColour(4, 1), 0);
  EXPECT_EQ(PlayerSettings::StepGraphicsQuality(0, 1), 1);
  EXPECT_EQ(PlayerSettings::StepGraphicsQuality(2, 1), 2);
  EXPECT_EQ(PlayerSettings::StepGraphicsQuality(0, -1), 0);

  PlayerSettings stored;
  stored.mouseSensitivity = std::nanf("");
  stored.fieldOfView = 500;
  stored.graphicsQuality = 7;  // beyond high
  stored.volumeMusic = -3.0f;
  stored.crosshairColour = 99;
  const PlayerSettings s = stored.Clamped();
  EXPECT_EQ(s.mouseSensitivity, 1.0f);
  EXPECT_EQ(s.fieldOfView, 90);
  EXPECT_EQ(s.graphicsQuality, 2);
  EXPECT_EQ(s.volumeMusic, 0.0f);
  EXPECT_GE(s.crosshairColour, 0);
  EXPECT_LT(s.crosshairColour, 5);
}

TEST(PlayerSettings, TheLookIsScaledAndAnInvertedLookTurnsTheVerticalOver) {
  EXPECT_EQ(PlayerSettings::ScaledLook({2.0f, 1.0f}, 1.5f, false), engine::Vector2(3.0f, 1.5f));
  EXPECT_EQ(PlayerSettings::ScaledLook({2.0f, 1.0f}, 0.5f, true), engine::Vector2(1.0f, -0.5f));
}
