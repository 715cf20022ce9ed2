// Ammunition spots in a loopback match: the shared hint flag follows the local
// soldier's reach, refills are bought once a second while the refill is held.
#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"
#include "tests/support/MatchRoom.h"
#include "tests/support/RoomControllerProbe.h"
#include "weapons/AmmoSpot.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {

class AmmoSpots : public MatchRoom {
 protected:
  void SetUp() override {
    MatchRoom::SetUp();
    GameSettings::refillingAmmo = false;
  }
  void TearDown() override {
    GameSettings::refillingAmmo = false;
    MatchRoom::TearDown();
  }
  // One soldier in the room, standing this far to the side of the first spot.
  MatchPeer& SoldierBesideASpot(float offset) {
    MatchPeer& peer = Join("A", Settings("FFA"));
    peer.rc->PrepareRespawn(1, true, 0);
    EXPECT_TRUE(
        RunUntil([&] { return peer.rc->ourPlayer && peer.rc->ourPlayer->playerWeapons->currentSelectedWeapon; }));
    spot = peer.engine->FindObjectOfType<AmmoSpot>();
    EXPECT_NE(spot, nullptr);
    StandAt(peer, offset);
    return peer;
  }
  void StandAt(MatchPeer& peer, float offset) {
    peer.rc->ourPlayer->transform().SetPosition(spot->transform().position() + engine::Vector3(offset, 0.0f, 0.0f));
    RunFor(0.1);
  }
  static FPSWeapon& Weapon(MatchPeer& peer) { return *peer.rc->ourPlayer->playerWeapons->currentSelectedWeapon; }
  static void SetAmmo(FPSWeapon& weapon, int reserve, int reserveSize, int clipSize) {
    weapon.reserveBulletsLeft = GameSettings::MaskCount(reserve);
    weapon.defaultReserveBulelts = GameSettings::MaskCount(reserveSize);
    weapon.defaultBulletsPerClip = GameSettings::MaskCount(clipSize);
  }

  AmmoSpot* spot = nullptr;
};

TEST_F(AmmoSpots, HoldingRefillBuysOneClipASecondUntilTheReserveIsFull) {
  MatchPeer& peer = SoldierBesideASpot(1.7f);
  ASSERT_TRUE(peer.rc->eneteredBuySpot) << "the hint shows within reach";
  FPSWeapon& weapon = Weapon(peer);
  SetAmmo(weapon, 60, 150, 30);
  RoomControllerProbe::Hud(*peer.rc).totalCash = GameSettings::MaskAmount(350);
  GameSettings::refillingAmmo = true;
  RunFor(0.1);
  EXPECT_EQ(weapon.reserve(), 90);
  EXPECT_EQ(peer.rc->GetCash(), 250);
  EXPECT_EQ(peer.rc->hud().scoreToAddTmp, "100");
  RunFor(0.7);
  EXPECT_EQ(weapon.reserve(), 90) << "the spot pauses a second between refills";
  RunFor(0.4);
  EXPECT_EQ(weapon.reserve(), 120);
  EXPECT_EQ(peer.rc->GetCash(), 150);
  RunFor(1.1);
  EXPECT_EQ(weapon.reserve(), 150);
  EXPECT_EQ(peer.rc->GetCash(), 50);
  RunFor(2.5);
  EXPECT_EQ(weapon.reserve(), 150);
  EXPECT_EQ(peer.rc->GetCash(), 50) << "a full reserve, then too little cash: nothing more is charged";
}

TEST_F(AmmoSpots, NothingIsChargedWithoutCashOrRoomInTheReserve) {
  struct Case {
    const char* what;
    int cash;
    int reserve;
  };
  for (const Case c : {Case{"99 cash", 99, 60}, Case{"full reserve", 1000, 150}}) {
    SCOPED_TRACE(c.what);
    GameSettings::refillingAmmo = false;
    peers.clear();
    MatchPeer& peer = SoldierBesideASpot(1.0f);
    SetAmmo(Weapon(peer), c.reserve, 150, 30);
    RoomControllerProbe::Hud(*peer.rc).totalCash = GameSettings::MaskAmount(c.cash);
    GameSettings::refillingAmmo = true;
    RunFor(1.5);
    EXPECT_EQ(Weapon(peer).reserve(), c.reserve);
    EXPECT_EQ(peer.rc->GetCash(), c.cash);
    EXPECT_FALSE(spot->refillingAmmo) << "an attempt that buys nothing starts no pause";
  }
}

TEST_F(AmmoSpots, TheHintGoesAtOnceOnLeavingTheReachAndRefillsStop) {
  MatchPeer& peer = SoldierBesideASpot(1.7f);
  ASSERT_TRUE(peer.rc->eneteredBuySpot);
  peer.rc->ourPlayer->transform().SetPosition(spot->transform().position() + engine::Vector3(1.9f, 0.0f, 0.0f));
  RunFor(0.021);  // the next physics step
  EXPECT_FALSE(peer.rc->eneteredBuySpot);
  EXPECT_FALSE(spot->isInside);
  SetAmmo(Weapon(peer), 60, 150, 30);
  RoomControllerProbe::Hud(*peer.rc).totalCash = GameSettings::MaskAmount(350);
  GameSettings::refillingAmmo = true;
  RunFor(1.0);
  EXPECT_EQ(Weapon(peer).reserve(), 60);
  EXPECT_EQ(peer.rc->GetCash(), 350);
}

}  // namespace
