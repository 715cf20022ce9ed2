// The networked soldier over a loopback room: wiring of local and remote copies,
// the streamed weapon, team looks, labels and badges, and the remote calls.
#include "engine/render/MeshRenderer.h"
#include "player/PlayerNetwork.h"
#include "tests/match/MatchRoom.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {

PlayerNetwork* CopyOf(const MatchPeer& viewer, const MatchPeer& owner) {
  for (const auto& soldier : viewer.rc->otherPlayers) {
    if (soldier && soldier->playerID() == owner.local()->actorNumber()) return soldier.Get();
  }
  return nullptr;
}

class SoldierRoom : public MatchRoom {
 protected:
  // Both players in a team and alive, each holding a copy of the other's soldier.
  void SpawnBoth(const std::string& mode, int teamA, int teamB) {
    a = &Join("A", Settings(mode));
    b = &Join("B", Settings(mode));
    a->rc->PrepareRespawn(teamA, true, 0);
    b->rc->PrepareRespawn(teamB, true, 2);
    ASSERT_TRUE(RunUntil([&] { return a->rc->ourPlayer && b->rc->ourPlayer && CopyOf(*a, *b) && CopyOf(*b, *a); }));
    RunFor(0.5);
  }
  MatchPeer* a = nullptr;
  MatchPeer* b = nullptr;
};

}  // namespace

TEST_F(SoldierRoom, EveryClientEquipsTheStreamedWeaponOfEveryOtherSoldier) {
  SpawnBoth("TDM", 1, 2);
  PlayerNetwork& own = *a->rc->ourPlayer;
  EXPECT_EQ(own.playerWeapons->globalWeaponIndex, 0) << "the first update equips slot 1";
  PlayerNetwork* copy = CopyOf(*b, *a);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->previousWeaponIndex, 0);
  const FPSWeapon* held = copy->playerWeapons->currentSelectedWeapon.Get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held, copy->playerWeapons->totalWeapons[0]->thirdPersonWeapon.Get());
  EXPECT_TRUE(held->isThirdPerson);

  GameSettings::switchWeaponIndex = 2;  // a tap of the switch button on A's side
  RunFor(0.5);
  EXPECT_EQ(own.playerWeapons->globalWeaponIndex, static_cast<int>(own.playerWeapons->primaryWeapons.size()));
  EXPECT_EQ(copy->previousWeaponIndex, own.playerWeapons->globalWeaponIndex);
}
