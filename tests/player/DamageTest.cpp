// Damage and death over a loopback room: the master applies hits, kills once,
// credits kills, deaths and team scores; the killer posts the line; falls; the
// forged-killer mend and the master's plausibility checks; the arms race.
#include "SoldierRoom.h"
#include "engine/prefs/Prefs.h"
#include "net/client/NetRoom.h"
#include "net/client/NetView.h"
#include "rules/MatchKeys.h"

namespace {
int RoomInt(const MatchPeer& peer, const char* key) {
  return peer.client->currentRoom()->customProperties().GetInt(key).value_or(0);
}
// How one client reads another member's property.
int SeenProp(const MatchPeer& viewer, const MatchPeer& member, const char* key, int fallback = 0) {
  return viewer.client->FindPlayer(member.local()->actorNumber())->customProperties().GetInt(key).value_or(fallback);
}
}  // namespace

using DamageAndDeath = SoldierRoom;

TEST_F(DamageAndDeath, AKillIsCreditedByTheMasterAndPostedByTheKiller) {
  MatchPeer& a = Join("A", Settings("TDM"));  // the master
  MatchPeer& b = Join("B", Settings("TDM"));
  MatchPeer& c = Join("C", Settings("TDM"));
  SpawnAll({{&a, 1}, {&b, 2}, {&c, 1}});
  const int cash = c.rc->GetCash();
  const int akm = Index(c, "AKM");
  for (int i = 0; i < 4; ++i) Hit(c, b, akm, 1);  // 24 each
  RunFor(0.3);
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 4);
  EXPECT_EQ(engine::Prefs::Global().GetInt("FirstBlood_V2", 0), 0);
  Hit(c, b, akm, 0);
  RunFor(0.3);
  for (const MatchPeer* viewer : {&a, &b, &c}) {
    EXPECT_EQ(SeenProp(*viewer, c, keys::kKills), 1);
    EXPECT_EQ(SeenProp(*viewer, b, keys::kDeaths), 1);
    EXPECT_EQ(RoomInt(*viewer, keys::kTeamAScore), 1);
    EXPECT_EQ(RoomInt(*viewer, keys::kTeamBScore), 0);
    EXPECT_TRUE(FeedHas(*viewer->rc, "[UMP 40] -> Headshot", "B")) << "the killer's own weapon, the head hit";
  }
  EXPECT_EQ(c.rc->GetCash(), cash + 400) << "a headshot pays 400";
  EXPECT_TRUE(CopyOf(a, b)->playerKilled);
  EXPECT_TRUE(b.rc->welcomeCamera->activeSelf()) << "the victim's camera turns to the killer";
  ASSERT_TRUE(b.rc->ourPlayer);
  EXPECT_FALSE(b.rc->ourPlayer->firstPersonView->activeInHierarchy()) << "the soldier's own eyes give way";
  EXPECT_TRUE(b.rc->ourPlayer->thirdPersonModel->activeSelf()) << "the body stays until the respawn";
  EXPECT_FALSE(b.rc->ourPlayer->playerWeapons->enabled());
  EXPECT_EQ(engine::Prefs::Global().GetInt("FirstBlood_V2", 0), 2) << "the victim's first death is an achievement";
}

TEST_F(DamageAndDeath, FriendlyFireIsFilteredInTeamRoomsOnly) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  SpawnAll({{&a, 1}, {&b, 1}});
  Hit(b, a, Index(b, "AKM"), 1);
  RunFor(0.3);
  EXPECT_EQ(a.Prop(keys::kPlayerHP), 100) << "teammates are spared";
}

TEST_F(DamageAndDeath, InFreeForAllASharedTeamNumberDoesNotSpareAnyone) {
  MatchPeer& a = Join("A", Settings("FFA"));
  MatchPeer& b = Join("B", Settings("FFA"));
  SpawnAll({{&a, 1}, {&b, 1}});
  Hit(b, a, Index(b, "AKM"), 1);
  RunFor(0.3);
  EXPECT_EQ(a.Prop(keys::kPlayerHP), 76);
}

TEST_F(DamageAndDeath, TwoKillingShotsInTheSameInstantKillOnce) {
  MatchPeer& a = Join("A", Settings("TDM"));  // the master
  MatchPeer& b = Join("B", Settings("TDM"));
  SpawnAll({{&a, 1}, {&b, 2}});
  MasterWrites(a, a, {{keys::kPlayerHP, 50}});
  const int akm = Index(b, "AKM");
  Hold(b, akm);
  CopyOf(b, a)->ApplyDamage({akm, 0, 0});  // 55 each, both within the rifle's burst
  CopyOf(b, a)->ApplyDamage({akm, 0, 0});
  RunFor(0.5);
  EXPECT_EQ(SeenProp(b, a, keys::kDeaths), 1);
  EXPECT_EQ(SeenProp(b, b, keys::kKills), 1);
  EXPECT_EQ(RoomInt(b, keys::kTeamBScore), 1);
}

TEST_F(DamageAndDeath, AFallCostsItsWholeUnitsAndAFatalFallCountsADeathAndNoKill) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  SpawnAll({{&a, 1}, {&b, 2}});
  const int cash = b.rc->GetCash();
  b.rc->ourPlayer->FallingDamageAlert(12.9f);
  RunFor(0.3);
  EXPECT_TRUE(log.Contains("Ouch! Fell 12.9 units!"));
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 88);
  MasterWrites(a, b, {{keys::kPlayerHP, 10}});
  RunFor(0.3);
  b.rc->ourPlayer->FallingDamageAlert(12.9f);
  RunFor(0.3);
  EXPECT_EQ(SeenProp(a, b, keys::kDeaths), 1);
  EXPECT_EQ(SeenProp(a, b, keys::kKills), 0);
  EXPECT_EQ(RoomInt(a, keys::kTeamBScore), 0);
  EXPECT_TRUE(FeedHas(*a.rc, "fell", "down"));
  EXPECT_EQ(b.rc->GetCash(), cash) << "no kill cash for a fall";
}

TEST_F(DamageAndDeath, TheAdvertisementHealthSurvivesUpTo199) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  b.local()->SetCustomProperties({{keys::kAdRewardHp, true}});
  SpawnAll({{&a, 1}, {&b, 2}});
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 200);
  b.rc->ourPlayer->FallingDamageAlert(199.5f);
  RunFor(0.3);
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 1);
  EXPECT_FALSE(b.rc->ourPlayer->playerKilled);
  b.rc->ourPlayer->FallingDamageAlert(1.5f);
  RunFor(0.3);
  EXPECT_TRUE(b.rc->ourPlayer->playerKilled);
}

TEST_F(DamageAndDeath, AForgedKillerIsDroppedAndTheStampedSenderIsCredited) {
  MatchPeer& a = Join("A", Settings("FFA"));  // the master
  MatchPeer& b = Join("B", Settings("FFA"));
  MatchPeer& c = Join("C", Settings("FFA"));
  SpawnAll({{&a, 1}, {&b, 1}, {&c, 1}});
  net::NetView* view = CopyOf(c, b)->gameObject().GetComponent<net::NetView>();
  const int sniper = Index(c, "L11A3");
  // C claims that A made the hit.
  view->RPC(keys::kDamageRemote, net::CallTarget::All, std::vector<int32_t>{sniper, 0, 1},
            static_cast<int32_t>(a.local()->actorNumber()));
  RunFor(0.3);
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 100);
  EXPECT_TRUE(log.Contains("DamageRemote from actor " + std::to_string(c.local()->actorNumber()) + " dropped"));
  Hit(c, b, sniper, 0);
  RunFor(0.3);
  EXPECT_EQ(SeenProp(a, c, keys::kKills), 1);
  EXPECT_EQ(SeenProp(a, a, keys::kKills), 0);
}

TEST_F(DamageAndDeath, TheMasterDropsHitsFromTheDeadAndRawDamageOnOthersAndLogsOncePerSecond) {
  MatchPeer& a = Join("A", Settings("FFA"));  // the master
  MatchPeer& b = Join("B", Settings("FFA"));
  MatchPeer& c = Join("C", Settings("FFA"));
  SpawnAll({{&a, 1}, {&b, 1}, {&c, 1}});
  const std::string dropped = "DamageRemote from actor " + std::to_string(c.local()->actorNumber()) + " dropped";
  for (int i = 0; i < 3; ++i) Hit(c, b, -60, 1);  // raw damage on someone else's soldier
  RunFor(0.3);
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 100);
  EXPECT_EQ(log.Count(dropped), 1) << "once per sender per second";
  Hit(c, b, 999, 1);
  RunFor(1.2);
  Hit(c, b, 999, 1);  // past the catalogue's end
  RunFor(0.3);
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 100);
  EXPECT_EQ(log.Count(dropped), 2);
  Hit(a, c, Index(a, "L11A3"), 0);  // the master kills C
  RunFor(0.3);
  Hit(c, b, Index(c, "AKM"), 1);  // a shot from the dead
  RunFor(0.3);
  EXPECT_EQ(b.Prop(keys::kPlayerHP), 100);
}

TEST_F(DamageAndDeath, EverySecondArmsRaceKillMovesTheLadderFallsIncluded) {
  RoomSettings arms = Settings("FFA");
  arms.isArms = true;
  arms.killLimit = 10;
  MatchPeer& a = Join("A", arms);
  MatchPeer& b = Join("B", arms);
  SpawnAll({{&a, 1}, {&b, 1}});
  Hit(a, b, Index(a, "UMP 40"), 0);  // 38 a hit
  Hit(a, b, Index(a, "UMP 40"), 0);
  Hit(a, b, Index(a, "UMP 40"), 0);
  RunFor(0.3);
  ASSERT_EQ(SeenProp(a, b, keys::kDeaths), 1);
  EXPECT_EQ(a.rc->selectedPrimary, 0) << "one kill: the ladder waits";
  a.rc->ourPlayer->FallingDamageAlert(150.0f);  // the second kill: his own fall
  RunFor(0.3);
  EXPECT_EQ(a.rc->selectedPrimary, 1);
  ASSERT_TRUE(RunUntil([&] { return a.rc->ourPlayer && !a.rc->ourPlayer->playerKilled && CopyOf(b, a); }));
  RunFor(0.5);
  EXPECT_EQ(a.rc->ourPlayer->playerWeapons->globalWeaponIndex, 1) << "the next soldier holds the ladder's weapon";
}
