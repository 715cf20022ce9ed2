// Rockets over a loopback room: a copy on every client, the explosion where it
// hits, one blast from the owner's copy through one hit zone, and removal.
#include <set>

#include "RocketRoom.h"
#include "net/client/NetView.h"

namespace {
// Zone damages of the shipped launcher, as health left from 100.
const std::set<int> kHealthAfterOneBlast = {100 - 120, 100 - 100, 100 - 80};
}  // namespace

using Rockets = RocketRoom;

TEST_F(Rockets, ARocketThatTouchesNothingIsRemovedEverywhereAfterItsLifetime) {
  MatchPeer& a = Join("A", Settings("FFA"));
  MatchPeer& b = Join("B", Settings("FFA"));
  ASSERT_NE(Launch(a, {0, 60, 0}, {0, 200, 0}), nullptr);  // straight up into open sky
  ASSERT_TRUE(RunUntil([&] { return CountNamed(b, kRocketTemplate) == 1; }));
  RunFor(1.0);
  EXPECT_EQ(CountNamed(a, kRocketTemplate), 1);
  EXPECT_EQ(CountNamed(b, kRocketTemplate), 1);
  engine::GameObject* copy = b.engine->Find(kRocketTemplate);
  ASSERT_NE(copy, nullptr);
  EXPECT_GT(copy->transform().position().y, 80.0f) << "the copy flies by itself on the other client";
  RunFor(4.3);
  EXPECT_EQ(CountNamed(a, kRocketTemplate), 0);
  EXPECT_EQ(CountNamed(b, kRocketTemplate), 0);
  EXPECT_EQ(CountNamed(a, kRocketExplosionTemplate) + CountNamed(b, kRocketExplosionTemplate), 0);
}

TEST_F(Rockets, TwoEnemiesInOneBlastOnlyOneIsDamagedAndOnlyOnce) {
  MatchPeer& a = Join("A", Settings("FFA"));
  MatchPeer& b = Join("B", Settings("FFA"));
  MatchPeer& c = Join("C", Settings("FFA"));
  SpawnAll({&a, &b, &c});
  const engine::Vector3 spot = b.rc->ourPlayer->transform().position();
  Place(c, spot + engine::Vector3(1.0f, 0.0f, 0.0f));
  Place(a, spot + engine::Vector3(0.0f, 0.0f, 12.0f));
  RunFor(1.0);
  ASSERT_NE(Launch(a, spot + engine::Vector3(0.0f, 1.2f, 6.0f), spot + engine::Vector3(0.0f, 1.0f, 0.0f)), nullptr);
  ASSERT_TRUE(RunUntil([&] { return CountNamed(c, kRocketExplosionTemplate) > 0; }, 3.0));
  RunFor(0.5);
  for (const MatchPeer* viewer : {&a, &b, &c}) {
    EXPECT_EQ(CountNamed(*viewer, kRocketTemplate), 0) << "removed at the first collision";
    EXPECT_GE(CountNamed(*viewer, kRocketExplosionTemplate), 1) << "every client shows the explosion";
  }
  const int hb = HealthOf(a, b);
  const int hc = HealthOf(a, c);
  EXPECT_TRUE((hb == 100) != (hc == 100)) << "B " << hb << ", C " << hc;
  EXPECT_TRUE(kHealthAfterOneBlast.count(hb == 100 ? hc : hb)) << "one zone's damage, applied once";
  EXPECT_EQ(HealthOf(a, a), 100) << "the shooter is never hurt by his own rocket";
}

TEST_F(Rockets, AWallHitNextToAnEnemyDamagesHimByTheZoneFound) {
  MatchPeer& a = Join("A", Settings("FFA"));
  MatchPeer& b = Join("B", Settings("FFA"));
  SpawnAll({&a, &b});
  const engine::Vector3 spot = b.rc->ourPlayer->transform().position();
  Place(a, spot + engine::Vector3(0.0f, 0.0f, -12.0f));
  RunFor(1.0);
  // A wall 2 units to the side of B, hit square on from A's side.
  WallEverywhere(spot + engine::Vector3(2.5f, 1.5f, 0.0f), {1.0f, 3.0f, 3.0f});
  ASSERT_NE(Launch(a, spot + engine::Vector3(2.5f, 1.2f, -6.0f), spot + engine::Vector3(2.5f, 1.2f, 0.0f)), nullptr);
  ASSERT_TRUE(
      RunUntil([&] { return CountNamed(a, kRocketTemplate) == 0 && CountNamed(b, kRocketTemplate) == 0; }, 3.0));
  RunFor(0.5);
  EXPECT_TRUE(kHealthAfterOneBlast.count(HealthOf(a, b))) << HealthOf(a, b);
  EXPECT_TRUE(kHealthAfterOneBlast.count(HealthOf(b, b)));
}

TEST_F(Rockets, ARocketFromTheShootersLauncherFliesClearOfHisOwnSoldier) {
  MatchPeer& a = Join("A", Settings("FFA"));
  MatchPeer& b = Join("B", Settings("FFA"));
  SpawnAll({&a, &b});
  PlayerNetwork& shooter = *a.rc->ourPlayer;
  const FPSWeapon& launcher = *shooter.playerWeapons->totalWeapons[Rocket::kLauncherIndex]->firstPersonWeapon;
  ASSERT_TRUE(launcher.projectilePos);
  const engine::Vector3 from = launcher.projectilePos->transform().position();
  shooter.DoRocketLunch(launcher.projectilePos->transform());
  ASSERT_TRUE(RunUntil([&] { return CountNamed(b, kRocketTemplate) == 1; }, 1.0));
  RunFor(0.15);
  engine::GameObject* rocket = a.engine->Find(kRocketTemplate);
  ASSERT_NE(rocket, nullptr) << "no explosion in the shooter's face";
  EXPECT_GT(engine::math::Distance(rocket->transform().position(), from), 5.0f);
  EXPECT_EQ(CountNamed(a, kRocketExplosionTemplate), 0);
}

namespace {
// The master kills the shooter's soldier, as its damage handling does.
void MasterKills(MatchPeer& master, const PlayerNetwork& copyOnMaster) {
  auto* view = copyOnMaster.gameObject().GetComponent<net::NetView>();
  ASSERT_NE(view, nullptr);
  view->RPC(keys::kKillPlayer, net::CallTarget::All, static_cast<int32_t>(master.local()->actorNumber()));
}
}  // namespace

TEST_F(Rockets, ARocketLaunchedBeforeItsShooterDiesStillDamagesButOneLaunchedAfterDoesNot) {
  MatchPeer& master = Join("A", Settings("FFA"));
  MatchPeer& shooter = Join("B", Settings("FFA"));
  MatchPeer& first = Join("C", Settings("FFA"));
  MatchPeer& second = Join("D", Settings("FFA"));
  SpawnAll({&master, &shooter, &first, &second});
  const engine::Vector3 spot = first.rc->ourPlayer->transform().position();
  const engine::Vector3 later = spot + engine::Vector3(-40.0f, 0.0f, 0.0f);
  Place(second, later);
  Place(shooter, spot + engine::Vector3(0.0f, 0.0f, 30.0f));
  Place(master, spot + engine::Vector3(30.0f, 0.0f, 0.0f));
  RunFor(1.0);

  ASSERT_NE(Launch(shooter, spot + engine::Vector3(0.0f, 1.2f, 12.0f), spot + engine::Vector3(0.0f, 1.0f, 0.0f)),
            nullptr);
  RunFor(0.05);  // the launch is on the room server before the master's kill
  ASSERT_EQ(CountNamed(master, kRocketTemplate), 1);
  MasterKills(master, *CopyOf(master, shooter));
  ASSERT_TRUE(RunUntil([&] { return CountNamed(first, kRocketExplosionTemplate) > 0; }, 3.0));
  RunFor(0.5);
  EXPECT_TRUE(kHealthAfterOneBlast.count(HealthOf(master, first)))
      << "the rocket in flight keeps its blast: " << HealthOf(master, first);

  // A dead soldier's launcher cannot fire: a rocket sent after the death is forged.
  ASSERT_NE(Launch(shooter, later + engine::Vector3(0.0f, 1.2f, 12.0f), later + engine::Vector3(0.0f, 1.0f, 0.0f)),
            nullptr);
  ASSERT_TRUE(RunUntil([&] { return CountNamed(second, kRocketExplosionTemplate) > 0; }, 3.0));
  RunFor(0.5);
  EXPECT_EQ(HealthOf(master, second), 100);
  EXPECT_TRUE(log.Contains("DamageRemote from actor " + std::to_string(shooter.local()->actorNumber()) +
                           " dropped: the sender has no living soldier"));
}
