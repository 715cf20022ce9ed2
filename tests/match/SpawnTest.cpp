// Teams, spawning and respawn over a loopback room, and the spawn-point rules.
#include <map>

#include "MatchFixture.h"
#include "MatchRoom.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "tests/support/RoomControllerProbe.h"

using Spawning = MatchRoom;

TEST_F(Spawning, ChoosingATeamWhileAliveRespawnsAfterTheFourSecondCountdown) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  a.rc->PrepareRespawn(1, true, 0);
  RunFor(3.9);
  EXPECT_FALSE(a.rc->ourPlayer);
  EXPECT_EQ(a.rc->round().currentRespawnTime, 1);
  RunFor(0.2);
  ASSERT_TRUE(a.rc->ourPlayer);
  EXPECT_EQ(a.rc->round().currentRespawnTime, -1);
  EXPECT_TRUE(FeedHas(*b.rc, "A joined", "Team Black"));
  RunFor(0.5);
  EXPECT_EQ(b.rc->otherPlayers.size(), 1u) << "B's client holds a copy of A's soldier";

  a.rc->PrepareRespawn(2, true, 0);
  RunFor(0.05);
  EXPECT_FALSE(a.rc->ourPlayer) << "the soldier goes at once";
  EXPECT_TRUE(a.rc->welcomeCamera->activeSelf());
  EXPECT_LT(
      engine::math::Distance(a.rc->welcomeCamera->transform().position(), RoomControllerProbe::DefaultCamPos(*a.rc)),
      1e-3f);
  RunFor(4.1);
  ASSERT_TRUE(a.rc->ourPlayer);
  EXPECT_EQ(a.Prop(keys::kTeam), 2);
  EXPECT_TRUE(FeedHas(*b.rc, "A joined", "Team Blue"));
}

TEST_F(Spawning, SpectatingRunsTheCountdownAndStaysOnTheWelcomeCamera) {
  MatchPeer& a = Join("A", Settings("TDM"));
  a.rc->PrepareRespawn(0, true, -1);
  RunFor(1.5);
  EXPECT_GE(a.rc->round().currentRespawnTime, 2);
  RunFor(3.0);
  EXPECT_FALSE(a.rc->ourPlayer);
  EXPECT_EQ(a.rc->round().currentRespawnTime, -1);
  EXPECT_TRUE(a.rc->welcomeCamera->activeSelf());
  EXPECT_TRUE(FeedHas(*a.rc, "A joined", "Spectators"));
}

TEST_F(Spawning, AChoiceInTheResultPhaseWaitsForTheNextRoundAndSpawnsAtOnceThen) {
  MatchPeer& a = Join("A", Settings("TDM", 3.0f));
  ASSERT_TRUE(RunUntil([&] { return a.rc->round().currentGameStatus != RoundStatus::Running; }, 5.0));
  a.rc->PrepareRespawn(1, true, 0);
  RunFor(5.0);
  EXPECT_EQ(a.rc->round().currentRespawnTime, -1) << "no countdown in the result phase";
  EXPECT_FALSE(a.rc->ourPlayer);
  ASSERT_TRUE(RunUntil([&] { return a.rc->round().currentGameStatus == RoundStatus::Running; }, 12.0));
  RunFor(0.05);
  EXPECT_TRUE(a.rc->ourPlayer) << "team players spawn at the start of the round";
  EXPECT_EQ(a.rc->GetCash(), 300) << "every round starts with the start money";
}

TEST_F(Spawning, ASpawnPointNearAnEnemyIsSkippedAndOneNearATeamMateIsTaken) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  b.rc->PrepareRespawn(2, true, 0);
  RunFor(4.5);
  ASSERT_EQ(a.rc->otherPlayers.size(), 1u);
  const engine::Vector3 enemy = a.rc->otherPlayers.front()->transform().position();
  engine::GameObject* near = a.engine->CreateObject("TeamASpawnNear");
  near->transform().SetPosition(enemy + engine::Vector3(20.0f, 0.0f, 0.0f));
  engine::GameObject* far = a.engine->CreateObject("TeamASpawnFar");
  far->transform().SetPosition(enemy + engine::Vector3(0.0f, 0.0f, 120.0f));
  a.rc->teamASpawnPoints = {near, far};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.rc->FindSpawnPointWithNoPlayer(1, false), far);

  b.local()->SetCustomProperties({{keys::kTeam, 1}});  // now a team mate
  RunFor(0.3);
  bool tookNear = false;
  for (int i = 0; i < 20; ++i) tookNear |= a.rc->FindSpawnPointWithNoPlayer(1, false) == near;
  EXPECT_TRUE(tookNear);
}

TEST_F(Spawning, TheOwnDyingBodyNoLongerBlocksTheSpawnPointItStoodOn) {
  MatchPeer& a = Join("A", Settings("FFA", 300.0f, 50));
  MatchPeer& b = Join("B", Settings("FFA", 300.0f, 50));
  b.rc->PrepareRespawn(1, true, 0);
  a.local()->SetCustomProperties({{keys::kTeam, 1}});
  RunFor(4.5);
  ASSERT_EQ(a.rc->otherPlayers.size(), 1u);
  const engine::Vector3 enemy = a.rc->otherPlayers.front()->transform().position();
  // One point far from everybody, two next to the enemy: only the first is free.
  engine::GameObject* free = a.engine->CreateObject("TeamASpawnFree");
  free->transform().SetPosition(enemy + engine::Vector3(0.0f, 0.0f, 200.0f));
  engine::GameObject* nearA = a.engine->CreateObject("TeamBSpawnNear1");
  nearA->transform().SetPosition(enemy + engine::Vector3(5.0f, 0.0f, 0.0f));
  engine::GameObject* nearB = a.engine->CreateObject("TeamBSpawnNear2");
  nearB->transform().SetPosition(enemy + engine::Vector3(-5.0f, 0.0f, 0.0f));
  a.rc->teamASpawnPoints = {free};
  a.rc->teamBSpawnPoints = {nearA, nearB};
  // Each respawn destroys the soldier standing on the free point, then looks for
  // a point: the body that is going must not count as standing there.
  for (int respawn = 0; respawn < 10; ++respawn) {
    a.rc->SpawnPlayer(1, false);
    ASSERT_TRUE(a.rc->ourPlayer);
    EXPECT_LT(engine::math::Distance(a.rc->ourPlayer->transform().position(), free->transform().position()), 1e-3f)
        << "respawn " << respawn;
    Step();
  }
}

TEST_F(Spawning, RestrictedRoomsStartRoundsWithTheirWeaponAndNeverOpenTheBuyMenu) {
  struct Case {
    bool rpg, sniper;
    int primary;
  };
  for (const Case c : {Case{true, false, 3}, Case{false, true, 2}, Case{false, false, 0}}) {
    peers.clear();
    RoomSettings settings = Settings("TDM");
    settings.rpgOnly = c.rpg;
    settings.sniperOnly = c.sniper;
    MatchPeer& a = Join("A" + std::to_string(c.primary), settings);
    a.rc->SpawnPlayer(1, true);
    RunFor(0.1);
    ASSERT_TRUE(a.rc->ourPlayer);
    EXPECT_EQ(a.rc->ourPlayer->primaryWeaponIndex(), c.primary);
    EXPECT_EQ(a.rc->round().timeToPurchase, c.primary == 0 ? 15 : 0);
  }
}

TEST_F(Spawning, FiveLostRoundsInARowPayTheBadLuckBonusAtTheNextRoundStart) {
  MatchPeer& a = Join("A", Settings("TDM"));
  GameController::Instance().badLuckProtection = 5;
  a.rc->SpawnPlayer(1, true);
  EXPECT_EQ(a.rc->GetCash(), 1300);
  EXPECT_EQ(GameController::Instance().badLuckProtection, 0);
}

using SpawnPoints = MatchFixture;

TEST_F(SpawnPoints, TheFreeForAllFallbackNeverDrawsTheLastPointOfTeamTwo) {
  rc->currentGameMode = "FFA";
  std::vector<engine::GameObject*> points;
  for (int i = 0; i < 8; ++i) {
    points.push_back(engine.CreateObject((i < 4 ? "TeamASpawn" : "TeamBSpawn") + std::to_string(i)));
    (i < 4 ? rc->teamASpawnPoints : rc->teamBSpawnPoints).push_back(points.back());
  }
  std::map<engine::GameObject*, int> draws;
  for (int i = 0; i < 6000; ++i) ++draws[rc->FindSpawnPointWithNoPlayer(1, true)];
  EXPECT_EQ(draws[points[7]], 0);
  for (int i = 1; i <= 5; ++i) EXPECT_GT(draws[points[i]], draws[points[0]]) << i;
  EXPECT_GT(draws[points[0]], 200);
  EXPECT_GT(draws[points[6]], 200);
}

TEST_F(Spawning, AfterADeathTheCameraLooksAtTheKillerOrAtTheOwnBodyAndTheCountdownRuns) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  a.rc->PrepareRespawn(1, true, 0);
  b.rc->PrepareRespawn(2, true, 0);
  RunFor(4.5);
  ASSERT_TRUE(a.rc->ourPlayer);
  ASSERT_EQ(a.rc->otherPlayers.size(), 1u);
  auto* look = a.rc->welcomeCamera->GetComponent<FPSMouseLook>();
  ASSERT_NE(look, nullptr);

  a.rc->PrepareRespawn(-b.local()->actorNumber(), false, -1);
  EXPECT_TRUE(a.rc->welcomeCamera->activeSelf());
  EXPECT_EQ(look->target.Get(), &a.rc->otherPlayers.front()->SoundTransform()->gameObject());
  EXPECT_EQ(a.rc->round().currentRespawnTime, 4);

  a.rc->PrepareRespawn(-a.local()->actorNumber(), false, -1);  // killed by its own rocket
  EXPECT_EQ(look->target.Get(), &a.rc->ourPlayer->SoundTransform()->gameObject());
}
