// The roster and the lines every client writes for itself.
#include "MatchRoom.h"
#include "engine/input/Screen.h"
#include "engine/ui/Text.h"
#include "profile/GamesService.h"

using Roster = MatchRoom;

TEST_F(Roster, MembersAreRankedByKillsAndTheOnesWithoutATeamAreSpectators) {
  MatchPeer& a = Join("A", Settings("FFA", 300.0f, 50));
  MatchPeer& b = Join("B", Settings("FFA", 300.0f, 50));
  MatchPeer& c = Join("C", Settings("FFA", 300.0f, 50));
  MatchPeer& d = Join("D", Settings("FFA", 300.0f, 50));
  for (MatchPeer* p : {&a, &b, &c}) p->local()->SetCustomProperties({{keys::kTeam, 1}});
  MasterWrites(a, a, {{keys::kKills, 5}});
  MasterWrites(a, b, {{keys::kKills, 9}});
  MasterWrites(a, c, {{keys::kKills, 2}});
  RunFor(0.5);
  const RoomController& view = *d.rc;
  ASSERT_EQ(view.roster().teamAPlayers.size(), 3u);
  EXPECT_EQ(view.roster().teamAPlayers[0]->nickname(), "B");
  EXPECT_EQ(view.roster().teamAPlayers[1]->nickname(), "A");
  EXPECT_EQ(view.roster().teamAPlayers[2]->nickname(), "C");
  EXPECT_EQ(view.roster().spectatorNames, "D");
  EXPECT_EQ(a.rc->ourTeam, 1);
}

TEST_F(Roster, JoinAndLeaveLinesAreWrittenLocallyAndNeverSent) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  RunFor(0.5);
  EXPECT_TRUE(FeedHas(*a.rc, "A joined room"));
  EXPECT_TRUE(FeedHas(*a.rc, "B joined room"));
  EXPECT_TRUE(FeedHas(*b.rc, "B joined room"));
  EXPECT_FALSE(FeedHas(*b.rc, "A joined room")) << "A joined before B was there";
  b.client->LeaveRoom();
  RunFor(0.5);
  EXPECT_TRUE(FeedHas(*a.rc, "B left room"));
}

TEST_F(Roster, PingPoliticianAndTitleAreRepublishedEveryThreeAndAHalfSeconds) {
  MatchPeer& a = Join("A", Settings("TDM"));
  GameController::Instance().titleNr = 16;
  GameController::Instance().politicianNr = 2;
  RunFor(3.6);
  EXPECT_EQ(a.Prop(keys::kTitleNr), 16);
  EXPECT_EQ(a.Prop(keys::kPolitic), 2);
  EXPECT_GE(a.Prop(keys::kPing), 0);
}

namespace {
// A games service signed in (or not) as one player id; nothing else is used here.
struct SignedInService : GamesService {
  std::string id;
  bool IsSignedIn() const override { return !id.empty(); }
  std::string PlayerName() const override { return "A"; }
  std::string PlayerId() const override { return id; }
  void Authenticate(std::function<void(SignInStatus)>) override {}
  void OpenSavedGame(const std::string&, std::function<void(Status, SavedGame)>) override {}
  void ReadSavedGame(const SavedGame&, std::function<void(Status, std::optional<std::string>)>) override {}
  void CommitSavedGame(const SavedGame&, const SavedGameUpdate&, const std::string&,
                       std::function<void(Status, SavedGame)>) override {}
  void ReportProgress(const std::string&, double, std::function<void(bool)>) override {}
  void ReportScore(int64_t, const std::string&, std::function<void(bool)>) override {}
  void ShowAchievementsUI() override {}
  void ShowLeaderboardUI(const std::string&) override {}
};
}  // namespace

// The room server names a member by this id when it reports the member's rounds.
TEST_F(Roster, TheServicesPlayerIdIsRepublishedOnceSignedInAndEmptyBefore) {
  MatchPeer& a = Join("A", Settings("TDM"));
  SignedInService service;
  GameController::Instance().gamesService = &service;
  RunFor(3.6);
  EXPECT_EQ(a.local()->customProperties().GetString(keys::kPlayerId), "");
  service.id = "42";  // a sign-in that completes during the match
  RunFor(3.6);
  EXPECT_EQ(a.local()->customProperties().GetString(keys::kPlayerId), "42");
  GameController::Instance().gamesService = nullptr;
}

TEST_F(Roster, AKillShowsTheLeaderPointsPopUpOnTheMatchCanvasForThreeAndAHalfSeconds) {
  MatchPeer& a = Join("A", Settings("TDM"));
  a.rc->AddKillCash(1);
  RunFor(0.1);
  engine::GameObject* popup = a.engine->Find("LeaderPointPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->transform().parent(), &a.rc->canvasTransform->transform());
  ASSERT_NE(popup->GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(popup->GetComponent<engine::Text>()->text, "+20");
  // Centred above the crosshair, not at the screen's corner.
  const engine::Screen& screen = engine::Screen::Of(*a.engine);
  EXPECT_NEAR(popup->transform().position().x, screen.width() * 0.5f, 2.0f);
  EXPECT_NEAR(popup->transform().position().y, screen.height() * 0.62f, 2.0f);
  RunFor(3.3);
  EXPECT_NE(a.engine->Find("LeaderPointPopup"), nullptr);
  RunFor(0.2);
  EXPECT_EQ(a.engine->Find("LeaderPointPopup"), nullptr);
}

TEST_F(Roster, TheRoomRefusesWhatTheShippedServerKeepsForTheMaster) {
  MatchPeer& master = Join("A", Settings("TDM"));
  MatchPeer& member = Join("B", Settings("TDM"));
  RunFor(0.5);
  const int status = master.client->currentRoom()->customProperties().GetInt(keys::kGameStatus).value_or(-1);
  // Forged by a member: his own kills, the round's state and the map of the room.
  member.local()->SetCustomProperties({{keys::kKills, 99}});
  member.client->currentRoom()->SetCustomProperties({{keys::kGameStatus, status + 7}, {keys::kMapName, "Island"}});
  RunFor(0.5);
  EXPECT_EQ(master.client->FindPlayer(member.local()->actorNumber())->customProperties().GetInt(keys::kKills), 0);
  EXPECT_EQ(master.client->currentRoom()->customProperties().GetInt(keys::kGameStatus).value_or(-1), status);
  EXPECT_EQ(master.client->currentRoom()->customProperties().GetString(keys::kMapName), "City");
}
