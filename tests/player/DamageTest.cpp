// Damage and death over a loopback room: the master applies hits, kills once,
// credits kills, deaths and team scores; the killer posts the line; falls; the
// forged-killer mend and the master's plausibility checks: what honest play
// produces counts, what no play can produce is dropped; the arms race.
#include <functional>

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

// One reported hit and what must become of it: `play` stages it with A the
// master, B the target and C the shooter, each standing where the case put them.
struct HitCase {
  const char* what;
  float shooterX, shooterZ, targetX, targetZ;
  std::function<void(MatchPeer& shooter, MatchPeer& target)> play;
  int lost;            // the target's health lost: all the honest hits, none or few of the forged
  const char* reason;  // what the master's drop line says, or none
};

class HitPlausibility : public SoldierRoom {
 protected:
  void Run(const std::vector<HitCase>& cases) {
    MatchPeer& a = Join("A", Settings("FFA"));  // the master
    MatchPeer& b = Join("B", Settings("FFA"));
    MatchPeer& c = Join("C", Settings("FFA"));
    SpawnAll({{&a, 1}, {&b, 1}, {&c, 1}});
    const std::string dropped = "DamageRemote from actor " + std::to_string(c.local()->actorNumber()) + " dropped";
    for (const HitCase& hit : cases) {
      Place(c, hit.shooterX, hit.shooterZ);
      Place(b, hit.targetX, hit.targetZ);
      MasterWrites(a, b, {{keys::kPlayerHP, 100}});
      RunFor(1.1);  // a fresh second for the drop line and a rested fire budget
      const int drops = log.Count(dropped);
      hit.play(c, b);
      RunFor(0.3);
      EXPECT_EQ(100 - b.Prop(keys::kPlayerHP), hit.lost) << hit.what;
      if (hit.reason == nullptr) {
        EXPECT_EQ(log.Count(dropped), drops) << hit.what;
      } else {
        EXPECT_TRUE(log.Contains(dropped + ": " + hit.reason)) << hit.what;
      }
    }
  }
  // The shooter reports a torso hit with the weapon, holding it.
  std::function<void(MatchPeer&, MatchPeer&)> Shot(const char* weapon, int bodyPart = 1) {
    return [this, weapon, bodyPart](MatchPeer& shooter, MatchPeer& target) {
      Hit(shooter, target, Index(shooter, weapon), bodyPart);
    };
  }
  // Moves a soldier on its own client frame by frame, `velocity` units a second.
  void Move(MatchPeer& owner, const engine::Vector3& velocity, double seconds, float gravity = 0.0f) {
    engine::Vector3 v = velocity;
    for (double t = 0; t < seconds; t += kFrame) {
      engine::Transform& body = owner.rc->ourPlayer->transform();
      body.SetPosition(body.position() + v * static_cast<float>(kFrame));
      v.y -= gravity * static_cast<float>(kFrame);
      Step();
    }
  }
};

// The open row of the map at z = -45; west of the second building (x 22..38,
// z -22..-8) a shooter at (14, -15) sees (24, -25) past its corner, not (26.7, -25).
TEST_F(HitPlausibility, WhatHonestPlayProducesCounts) {
  Run({
      {"a knife at the blade's full reach", 0, -45, 3, -45, Shot("Knife"), 60, nullptr},
      {"a sniper shot along the whole open row", -65, -45, 65, -45, Shot("L11A3"), 90, nullptr},
      {"a shot fired just before a jump", 0, -45, 10, -45,
       [this](MatchPeer& shooter, MatchPeer& target) {
         Hold(shooter, Index(shooter, "AKM"));
         Move(shooter, {2.0f, 8.0f, 0.0f}, 2 * kFrame);  // the take-off frames
         Hit(shooter, target, Index(shooter, "AKM"), 1);
         Move(shooter, {2.0f, 7.0f, 0.0f}, 0.6, 20.0f);  // the jump's arc, reported while in the air
       },
       24, nullptr},
      {"a lagged hit 300 ms after the target ran behind a building", 14, -15, 24, -25,
       [this](MatchPeer& shooter, MatchPeer& target) {
         Hold(shooter, Index(shooter, "AKM"));
         Move(target, {9.0f, 0.0f, 0.0f}, 0.3);
         Hit(shooter, target, Index(shooter, "AKM"), 1);
       },
       24, nullptr},
      {"a shotgun's pellets of one shot", 0, -45, 6, -45,
       [this](MatchPeer& shooter, MatchPeer& target) {
         Hold(shooter, Index(shooter, "Shotgun"));
         for (int i = 0; i < 7; ++i) CopyOf(shooter, target)->ApplyDamage({Index(shooter, "Shotgun"), 1, 0});
       },
       7 * 9, nullptr},
  });
}

TEST_F(HitPlausibility, WhatNoPlayProducesIsDroppedAndLogged) {
  Run({
      {"a sniper head shot from (5000, 0, 5000)", 5000, 5000, 0, -45, Shot("L11A3", 0), 0,
       "the shooter stands outside the map"},
      {"a sniper head shot while holding the first weapon", 0, -45, 10, -45,
       [this](MatchPeer& shooter, MatchPeer& target) {
         Hold(shooter, 0);
         RunFor(0.6);  // past the last shots of the weapon held before
         CopyOf(shooter, target)->ApplyDamage({Index(shooter, "L11A3"), 0, 0});
       },
       0, "weapon 2 is not the one the shooter holds (0)"},
      {"a shot after a leap to (5000, 0, 5000)", 0, -45, 10, -45,
       [this](MatchPeer& shooter, MatchPeer& target) {
         Hold(shooter, Index(shooter, "AKM"));
         shooter.rc->ourPlayer->transform().SetPosition({5000.0f, 0.0f, 5000.0f});
         RunFor(0.3);
         CopyOf(shooter, target)->ApplyDamage({Index(shooter, "AKM"), 1, 0});
       },
       0, "the shooter's streamed position (5000, "},
      {"twenty pistol hits in 0.2 s", 0, -45, 10, -45,
       [this](MatchPeer& shooter, MatchPeer& target) {
         Hold(shooter, Index(shooter, "P226"));
         for (int i = 0; i < 20; ++i) {
           CopyOf(shooter, target)->ApplyDamage({Index(shooter, "P226"), 1, 0});
           if (i % 2 == 1) Step();
         }
       },
       3 * 16, "more hits than weapon"},
      {"a rocket-blast hit with no rocket in flight", 0, -45, 10, -45, Shot("rpg"), 0,
       "a rocket hit with no rocket of the sender in flight"},
      {"a hit with a weapon other than the one held", 0, -45, 10, -45,
       [this](MatchPeer& shooter, MatchPeer& target) {
         Hold(shooter, Index(shooter, "AKM"));
         CopyOf(shooter, target)->ApplyDamage({Index(shooter, "Minigun"), 1, 0});
       },
       0, "weapon 5 is not the one the shooter holds (1)"},
      {"a knife from fifty units", 0, -45, 50, -45, Shot("Knife"), 0,
       "the target is 50 units away, out of the weapon's reach of 3"},
      {"a shot through a building", 14, -15, 26.7f, -25, Shot("AKM"), 0,
       "the map's colliders stand between the shooter and the target"},
  });
}

TEST_F(DamageAndDeath, AStreamedSoldierThatLeapsIsShownWalkingThereAndTheMasterLogsIt) {
  MatchPeer& a = Join("A", Settings("FFA"));  // the master
  MatchPeer& b = Join("B", Settings("FFA"));
  SpawnAll({{&a, 1}, {&b, 1}});
  const PlayerNetwork& copy = *CopyOf(a, b);
  const engine::Vector3 before = copy.transform().position();
  const std::string clamped = "Stream of actor " + std::to_string(b.local()->actorNumber()) + " clamped";
  const int logged = log.Count(clamped);
  b.rc->ourPlayer->transform().SetPosition({5000.0f, 0.0f, 5000.0f});
  float fastest = 0.0f;
  engine::Vector3 shown = before;
  for (double t = 0; t < 1.5; t += kFrame) {
    Step();
    fastest =
        std::max(fastest, engine::math::Distance(shown, copy.transform().position()) / static_cast<float>(kFrame));
    shown = copy.transform().position();
  }
  // The playback's interpolation may run a little ahead of a state's pace within one frame.
  EXPECT_LE(fastest, 4.0f * HitChecks::kMaxGroundSpeed) << "the copy walks, it never jumps";
  EXPECT_GT(engine::math::Distance(before, shown), 5.0f) << "it does follow its stream";
  EXPECT_EQ(log.Count(clamped) - logged, 2) << "once a second on the master";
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
