// The networked soldier over a loopback room: wiring of local and remote copies,
// the streamed weapon, team looks, labels (who, in which colour, hidden by walls)
// and badges, and the remote calls.
#include "SoldierRoom.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/client/NetStream.h"
#include "profile/GameController.h"

class SoldierPair : public SoldierRoom {
 protected:
  void SpawnBoth(const std::string& mode, int teamA, int teamB) {
    a = &Join("A", Settings(mode));
    b = &Join("B", Settings(mode));
    SpawnAll({{a, teamA}, {b, teamB}});
  }
  MatchPeer* a = nullptr;
  MatchPeer* b = nullptr;
};

using NetworkedSoldier = SoldierPair;

TEST_F(NetworkedSoldier, EveryClientEquipsTheStreamedWeaponOfEveryOtherSoldier) {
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

TEST_F(NetworkedSoldier, TeamLooksReplaceTheTemplateLookAndTheOwnHandsFollow) {
  SpawnBoth("TDM", 1, 2);
  const PlayerNetwork& copyOfA = *CopyOf(*b, *a);
  const PlayerNetwork& copyOfB = *CopyOf(*a, *b);
  for (const auto& body : copyOfA.soldierBodies) EXPECT_EQ(body->material, copyOfA.teamALook);
  for (const auto& body : copyOfB.soldierBodies) EXPECT_EQ(body->material, copyOfB.teamBLook);
  const PlayerNetwork& own = *a->rc->ourPlayer;
  EXPECT_EQ(own.fpsHandMaterial->color, own.teamALook->color);
  EXPECT_FALSE(own.thirdPersonModel->activeSelf()) << "the owner does not see its own body";
  EXPECT_TRUE(own.firstPersonView->activeSelf());
  EXPECT_TRUE(copyOfA.thirdPersonModel->activeSelf());
  EXPECT_FALSE(copyOfA.firstPersonView->activeSelf());
}

TEST_F(NetworkedSoldier, EveryFreeForAllSoldierWearsTheFirstTeamsLook) {
  SpawnBoth("FFA", 1, 1);
  const PlayerNetwork& copyOfB = *CopyOf(*a, *b);
  for (const auto& body : copyOfB.soldierBodies) EXPECT_EQ(body->material, copyOfB.teamALook);
}

TEST_F(NetworkedSoldier, ASoldierWithoutATeamKeepsItsTemplateLookAndHands) {
  a = &Join("A", Settings("TDM"));
  b = &Join("B", Settings("TDM"));
  engine::GameObject* soldier = a->client->Instantiate("SoldierVarga", {0.0f, 0.1f, 0.0f}, engine::math::kIdentity);
  ASSERT_NE(soldier, nullptr);
  const engine::Color handsBefore = soldier->GetComponent<PlayerNetwork>()->fpsHandMaterial->color;
  ASSERT_TRUE(RunUntil([&] { return CopyOf(*b, *a) != nullptr; }));
  RunFor(0.2);
  const PlayerNetwork& copy = *CopyOf(*b, *a);
  for (const auto& body : copy.soldierBodies) {
    EXPECT_NE(body->material, copy.teamALook);
    EXPECT_NE(body->material, copy.teamBLook);
  }
  EXPECT_EQ(soldier->GetComponent<PlayerNetwork>()->fpsHandMaterial->color, handsBefore);
}

using SoldierLabels = SoldierRoom;

TEST_F(SoldierLabels, LabelsShowTeammatesInTeamRoomsAndEveryoneToAPlayerStillChoosing) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  MatchPeer& c = Join("C", Settings("TDM"));
  MatchPeer& d = Join("D", Settings("TDM"));
  SpawnAll({{&a, 1}, {&b, 2}, {&c, 1}, {&d, 0}});
  EXPECT_TRUE(CopyOf(a, c)->nameLabelTransform->activeSelf()) << "a teammate";
  EXPECT_FALSE(CopyOf(a, b)->nameLabelTransform->activeSelf()) << "an enemy";
  EXPECT_TRUE(CopyOf(d, a)->nameLabelTransform->activeSelf()) << "the spectator sees every label";
  EXPECT_TRUE(CopyOf(d, b)->nameLabelTransform->activeSelf());
  EXPECT_FALSE(a.rc->ourPlayer->nameLabelTransform->activeSelf()) << "never over one's own soldier";
}

TEST_F(SoldierLabels, ALabelNamesThePlayerInTheTeamColourOverThePoliticianAndAWallHidesIt) {
  MatchPeer& a = Join("Alice", Settings("TDM"));
  MatchPeer& c = Join("Carol", Settings("TDM"));
  SpawnAll({{&a, 2}, {&c, 2}});
  PlayerNetwork& carol = *CopyOf(a, c);
  EXPECT_EQ(carol.nameLabel->text, "Carol");
  EXPECT_EQ(carol.nameLabel->color, GameSettings::teamBColor);
  EXPECT_FALSE(carol.politicianLabel->text.empty());
  EXPECT_NE(carol.politicianLabel->text, "Carol");
  RunFor(0.2);
  ASSERT_TRUE(carol.mainCamera);
  EXPECT_FALSE(carol.labelBehindWall);

  // A wall between Alice's eyes and Carol's head: a ray through the map's physics finds it.
  const engine::Vector3 eye = carol.mainCamera->transform().position();
  const engine::Vector3 head = carol.transform().position() + engine::Vector3(0.0f, 1.7f, 0.0f);
  engine::GameObject* wall = a.engine->CreateObject("Wall");
  wall->transform().SetPosition((eye + head) * 0.5f);
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
  RunFor(0.2);
  EXPECT_TRUE(carol.labelBehindWall);
  EXPECT_EQ(engine::RectTransform::Of(*carol.nameLabelTransform).anchorMin(), engine::Vector2(-1.0f, -1.0f))
      << "moved off the screen";
  a.engine->Destroy(wall);
  RunFor(0.2);
  EXPECT_FALSE(carol.labelBehindWall);
  EXPECT_NE(engine::RectTransform::Of(*carol.nameLabelTransform).anchorMin(), engine::Vector2(-1.0f, -1.0f));
}

TEST_F(SoldierLabels, InFreeForAllNoLabelShowsToAPlayerInTheFight) {
  MatchPeer& a = Join("A", Settings("FFA"));
  MatchPeer& b = Join("B", Settings("FFA"));
  SpawnAll({{&a, 1}, {&b, 1}});
  EXPECT_FALSE(CopyOf(a, b)->nameLabelTransform->activeSelf());
}

// The profile singleton is shared by the clients of one process: one title for all.
TEST_F(NetworkedSoldier, TheTitleBadgeShowsTheOwnersTitle) {
  GameController::Instance().titleNr = 2;
  SpawnBoth("TDM", 1, 1);
  const PlayerNetwork& copyOfA = *CopyOf(*b, *a);
  EXPECT_TRUE(copyOfA.charTitleHolder->activeSelf());
  EXPECT_EQ(copyOfA.charTitleText1->text, GameController::titlesName[2]);
  EXPECT_EQ(copyOfA.charTitleText2->text, GameController::titlesName[2]);
}

TEST_F(NetworkedSoldier, WithoutATitleTheBadgeIsHidden) {
  GameController::Instance().titleNr = -1;
  SpawnBoth("TDM", 1, 1);
  EXPECT_FALSE(CopyOf(*b, *a)->charTitleHolder->activeSelf());
}

TEST_F(NetworkedSoldier, AnOutOfOrderStreamMessageIsKeptAndReported) {
  SpawnBoth("TDM", 1, 2);
  PlayerNetwork& copy = *CopyOf(*b, *a);
  net::NetStream written;
  written.SendNext(engine::Vector3(1.0f, 0.0f, 1.0f));
  written.SendNext(engine::Vector3(1.0f, 1.0f, 100.0f));
  written.SendNext(int32_t{0});
  written.SendNext(false);
  written.SendNext(int32_t{0});
  net::NetStream late(written.Encode());
  const double older = copy.m_BufferedState.states[0].timestamp - 1.0;
  copy.OnSerializeView(late, net::MessageInfo{nullptr, a->local()->actorNumber(), older, nullptr});
  EXPECT_TRUE(log.Contains("State inconsistent"));
  EXPECT_EQ(copy.m_BufferedState.states[0].timestamp, older);
}

TEST_F(NetworkedSoldier, SingleShotsAndReloadsArePlayedOnTheOtherClients) {
  SpawnBoth("TDM", 1, 2);
  PlayerWeapons& own = *a->rc->ourPlayer->playerWeapons;
  GameSettings::switchWeaponIndex = 2;  // the pistol
  RunFor(1.0);
  PlayerNetwork& copy = *CopyOf(*b, *a);
  FPSWeapon& theirs = *copy.playerWeapons->currentSelectedWeapon;
  ASSERT_EQ(theirs.wSettings->fireType, FireType::Pistol);
  own.currentSelectedWeapon->Fire();
  RunFor(0.1);
  EXPECT_GT(theirs.bulletSpread, 0.0f) << "the copy fired once for its effects";
  own.currentSelectedWeapon->ReloadRemote();
  RunFor(0.1);
  EXPECT_EQ(copy.playerWeapons->thirdPersonAudioSource->clip, theirs.wSettings->reloadSound);
}

using RoomWeapon = SoldierRoom;

TEST_F(RoomWeapon, ARocketOnlyRoomArmsEverySoldierWithTheLauncherAndEveryClientSeesIt) {
  RoomSettings rockets = Settings("TDM");
  rockets.rpgOnly = true;
  MatchPeer& a = Join("A", rockets);
  MatchPeer& b = Join("B", rockets);
  SpawnAll({{&a, 1}, {&b, 2}});
  PlayerWeapons& own = *a.rc->ourPlayer->playerWeapons;
  EXPECT_TRUE(own.isRpgOnly) << "read from the room at setup";
  EXPECT_EQ(own.globalWeaponIndex, 3);
  EXPECT_EQ(own.currentSelectedWeapon->reserve(), 999);
  EXPECT_EQ(CopyOf(b, a)->previousWeaponIndex, 3);
  own.selectedPrimary = 0;
  GameSettings::switchWeaponIndex = 3;  // such rooms show no switch button; the knife is still a slot away
  RunFor(0.2);
  GameSettings::switchWeaponIndex = 1;
  RunFor(0.2);
  EXPECT_EQ(own.globalWeaponIndex, 3) << "slot 1 is the launcher, whatever was selected";
}
