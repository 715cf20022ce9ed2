// The shipped weapon table and the positions the game relies on.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/ClipSynth.h"
#include "rules/ContentPaths.h"
#include "rules/WeaponCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {
int Count(const std::vector<WeaponEntry>& list, FireType type) {
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [type](const WeaponEntry& e) { return e.fireType == type; }));
}
}  // namespace

TEST(WeaponCatalogue, TheShippedTableHoldsTheLadderTheRoomWeaponsThePistolsAndTheKnife) {
  std::string error;
  const auto catalogue = WeaponCatalogue::Load(ContentPath("weapons/weapons.json"), &error, engine::ClipSynth::Names());
  ASSERT_TRUE(catalogue) << error;
  ASSERT_GE(catalogue->primary.size(), 7u);
  EXPECT_EQ(catalogue->primary[2].fireType, FireType::SniperRifle);
  EXPECT_EQ(catalogue->primary[2].aimType, AimType::CameraOnly);
  EXPECT_FALSE(catalogue->primary[2].scopeTexture.empty());
  EXPECT_EQ(catalogue->primary[3].fireType, FireType::Rocket);
  EXPECT_EQ(catalogue->primary[3].name, "rpg");
  const std::vector<WeaponEntry> ladder(catalogue->primary.begin(), catalogue->primary.begin() + 7);
  EXPECT_GE(Count(ladder, FireType::Shotgun), 1);
  EXPECT_GE(Count(ladder, FireType::MachineGun), 1);
  EXPECT_GE(Count(catalogue->secondary, FireType::Pistol), 3);
  EXPECT_EQ(catalogue->special.front().fireType, FireType::Knife);
  EXPECT_LE(catalogue->special.front().range, 3.0f) << "a blade reaches arm's length";
  EXPECT_GE(catalogue->primary[2].range, 500.0f) << "the sniper rifle reaches across any map";
  EXPECT_EQ(catalogue->size(), catalogue->primary.size() + catalogue->secondary.size() + catalogue->special.size());
  EXPECT_EQ(catalogue->At(static_cast<int>(catalogue->size()) - 1)->name, "Knife");
  EXPECT_EQ(catalogue->At(static_cast<int>(catalogue->size())), nullptr);
  EXPECT_EQ(catalogue->At(-1), nullptr);
}

TEST(WeaponCatalogue, ABrokenTableIsRefusedWithItsReason) {
  const std::string ok = R"({"name": "X", "model": "pistol", "fireType": "Pistol", "timeToDeploy": 1, "reloadTime": 1,
    "fireRate": 0.1, "range": 500, "bulletsPerClip": 5, "reserveBullets": 5, "headDamage": 1, "torsoDamage": 1, "limbsDamage": 1,
    "fireSound": "shot.pistol", "reloadSound": "reload", "takeInSound": "takein"})";
  const struct {
    const char* what;
    std::string table;
    const char* reason;
  } cases[] = {
      {"not JSON", "{", "parse"},
      {"too few primaries", "{\"primary\": [" + ok + "], \"secondary\": [], \"special\": []}", "arms-race ladder"},
      {"unknown fire type",
       "{\"primary\": [" + std::string(ok).replace(ok.find("\"Pistol\""), 8, "\"Laser\"") +
           "], \"secondary\": [], \"special\": []}",
       "unknown fire or aim type"},
      {"unknown sound",
       "{\"primary\": [" + std::string(ok).replace(ok.find("shot.pistol"), 11, "shot.banjo") +
           "], \"secondary\": [], \"special\": []}",
       "unknown sound"},
      {"no reach",
       "{\"primary\": [" + std::string(ok).replace(ok.find("\"range\": 500"), 12, "\"range\": 0") +
           "], \"secondary\": [], \"special\": []}",
       "range must be positive"},
  };
  testing_support::TempFolder folder("vantorq-weapons");
  for (const auto& c : cases) {
    const auto file = folder.path() / "weapons.json";
    std::ofstream(file) << c.table;
    std::string error;
    EXPECT_FALSE(WeaponCatalogue::Load(file, &error, engine::ClipSynth::Names())) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(WeaponCatalogue::Load(folder.path() / "missing.json", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}
