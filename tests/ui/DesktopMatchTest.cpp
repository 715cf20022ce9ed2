// A whole fight played with the desktop controls over a loopback room: A walks
// with W, turns with the mouse, then holds the left button on B's soldier until
// the master credits the kill, just as a person at the keyboard would.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "rules/MatchKeys.h"
#include "tests/support/MatchRoom.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponSet.h"

namespace {

PlayerNetwork* CopyOf(const MatchPeer& viewer, const MatchPeer& owner) {
  for (const auto& soldier : viewer.rc->otherPlayers) {
    if (soldier && soldier->playerID() == owner.local()->actorNumber()) return soldier.Get();
  }
  return nullptr;
}

// A kill line of the feed: killer on the left, victim on the right.
bool FeedHasKill(const RoomController& rc, const std::string& killer, const std::string& victim) {
  for (const ActionReport& line : rc.hud().actionReports) {
    if (line.leftText == killer && line.rightText == victim) return true;
  }
  return false;
}

}  // namespace

using DesktopMatch = MatchRoom;

TEST_F(DesktopMatch, ThePlayerAtTheKeyboardWalksTurnsAndShootsAnEnemyDead) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  a.rc->PrepareRespawn(1, true, 0);
  b.rc->PrepareRespawn(2, true, 0);
  ASSERT_TRUE(RunUntil([&] { return a.rc->ourPlayer && b.rc->ourPlayer && CopyOf(a, b) && CopyOf(b, a); }));
  RunFor(1.0);
  engine::Input& keys = engine::Input::Of(*a.engine);
  engine::Screen::Of(*a.engine).SetLockState(engine::CursorLockMode::Locked);  // as after a click into the game
  engine::Transform& soldier = a.rc->ourPlayer->transform();

  const engine::Vector3 start = soldier.position();
  keys.PressKey(engine::KeyCode::W);
  RunFor(1.0);
  keys.ReleaseKey(engine::KeyCode::W);
  RunFor(0.3);
  EXPECT_GT(engine::math::Distance(soldier.position(), start), 2.0f) << "W walks";

  const FPSMouseLook* look = a.rc->ourPlayer->gameObject().GetComponent<FPSMouseLook>();
  ASSERT_NE(look, nullptr);
  const float yaw = look->rotationX;
  for (int i = 0; i < 10; ++i) {
    keys.AddMouseMotion({11.0f, 0.0f});
    Step();
  }
  EXPECT_GT(look->rotationX, yaw + 10.0f) << "the mouse turns";

  // B's owner steps in front of A; A's copy of B follows through the state stream.
  const engine::Vector3 ahead = soldier.position() + soldier.forward() * 8.0f;
  b.rc->ourPlayer->transform().SetPosition({ahead.x, soldier.position().y, ahead.z});
  ASSERT_TRUE(RunUntil([&] {
    PlayerNetwork* copy = CopyOf(a, b);
    return copy && engine::math::Distance(copy->transform().position(), b.rc->ourPlayer->transform().position()) < 0.1f;
  }));

  keys.PressMouseButton(0, {640, 360});
  const bool killed = RunUntil(
      [&] {
        const FPSWeapon* weapon = a.rc->ourPlayer->playerWeapons->currentSelectedWeapon.Get();
        if (weapon != nullptr && weapon->wSettings->bulletsPerClip == 0) keys.PressKey(engine::KeyCode::R);
        if (keys.GetKey(engine::KeyCode::R) && weapon != nullptr && weapon->wSettings->bulletsPerClip > 0) {
          keys.ReleaseKey(engine::KeyCode::R);
        }
        return FeedHasKill(*a.rc, "A", "B");
      },
      20.0);
  keys.ReleaseMouseButton(0, {640, 360});
  EXPECT_TRUE(killed) << "A's kill line on A's feed";
  RunFor(0.5);
  EXPECT_EQ(a.Prop(keys::kKills), 1);
  EXPECT_EQ(b.Prop(keys::kDeaths), 1);
}
