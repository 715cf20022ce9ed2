// The scoreboard in a real room: a room server and clients on the loopback
// network, each with the match scene and its scoreboard windows.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "profile/HouseAd.h"
#include "tests/support/MatchRoom.h"
#include "tests/support/RoomControllerProbe.h"
#include "ui/Scoreboard.h"

namespace {

// The texts of the rows a list shows now, top first.
std::vector<std::vector<std::string>> Rows(const engine::Handle<engine::GameObject>& list) {
  std::vector<std::vector<std::string>> rows;
  for (const engine::Transform* row : list->transform().children()) {
    if (row->gameObject().isDestroyed() || !row->gameObject().activeSelf()) continue;
    std::vector<std::string> cells;
    for (const engine::Transform* cell : row->children())
      cells.push_back(cell->gameObject().GetComponent<engine::Text>()->text);
    rows.push_back(cells);
  }
  return rows;
}

bool Usable(const engine::Handle<engine::Button>& button) { return button->interactable(); }

std::shared_ptr<HouseAd> LoadedRewardedAd(bool* shown) {
  services::HouseAdOffer offer;
  offer.id = "test";
  offer.kind = "rewarded";
  offer.rewardType = "Cash";
  offer.rewardAmount = 1;
  // The presenter watches the ad to its end at once.
  return std::make_shared<HouseAd>(
      offer, "",
      [shown](const std::shared_ptr<HouseAd>& ad) {
        *shown = true;
        ad->NotifyOpened();
        ad->NotifyWatchedToEnd();
        ad->NotifyClosed();
      },
      nullptr);
}

}  // namespace

class ScoreboardRoom : public MatchRoom {
 protected:
  Scoreboard& Board(MatchPeer& peer) { return *peer.rc->gameObject().GetComponent<Scoreboard>(); }
};

using ScoreboardScreen = ScoreboardRoom;

TEST_F(ScoreboardScreen, OpensAtEntryWithTheRoomSummaryAndTheTeamLayout) {
  MatchPeer& a = Join("A", Settings("TDM"));
  RunFor(0.3);
  Scoreboard& board = Board(a);
  EXPECT_TRUE(board.enabled());
  EXPECT_TRUE(board.TDMWindow->activeSelf());
  EXPECT_FALSE(board.FFAWindow->activeSelf());
  EXPECT_EQ(board.gameMode, 1);
  EXPECT_EQ(board.TDMroomInfo->text,
            "TEST - 1/" + std::to_string(a.client->currentRoom()->maxPlayers()) + " - TDM - NORMAL");
  EXPECT_EQ(board.TDMTeamA->text, "TEAM BLACK SCORE: 0");
  EXPECT_EQ(board.TDMTeamB->text, "TEAM BLUE SCORE: 0");
  board.OnCloseClick();
  RunFor(0.1);
  EXPECT_FALSE(board.enabled());
  EXPECT_FALSE(board.TDMWindow->activeSelf());
  board.scoreboardButton->GetComponent<engine::Button>()->OnPointerClick(engine::PointerEventData{});  // the HUD's
  RunFor(0.1);
  EXPECT_TRUE(board.TDMWindow->activeSelf());
}

TEST_F(ScoreboardScreen, RowsAreRankedByKillsPerTeamWithTheDeadMarkAndPing) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  MatchPeer& c = Join("C", Settings("TDM"));
  MatchPeer& d = Join("D", Settings("TDM"));
  a.local()->SetCustomProperties({{keys::kTeam, 1}, {keys::kPing, 12}});
  b.local()->SetCustomProperties({{keys::kTeam, 1}, {keys::kPing, 40}});
  c.local()->SetCustomProperties({{keys::kTeam, 2}, {keys::kPing, 7}});
  MasterWrites(a, a, {{keys::kKills, 2}, {keys::kDeaths, 3}, {keys::kPlayerHP, 100}});
  MasterWrites(a, b, {{keys::kKills, 5}, {keys::kDeaths, 1}, {keys::kPlayerHP, 0}});
  MasterWrites(a, c, {{keys::kKills, 1}, {keys::kDeaths, 4}, {keys::kPlayerHP, 55}});
  RunFor(1.2);  // the rows are rebuilt every second
  Scoreboard& board = Board(d);
  using Row = std::vector<std::string>;
  EXPECT_EQ(Rows(board.scrollParent1),
            (std::vector<Row>{{"*", "B", "5", "1", "PING: 40"}, {"", "A", "2", "3", "PING: 12"}}));
  EXPECT_EQ(Rows(board.scrollParent2), (std::vector<Row>{{"", "C", "1", "4", "PING: 7"}}));
  // Team 1 is larger: the spectator may join team 2 only, and cannot spectate.
  EXPECT_FALSE(Usable(board.teamAButton));
  EXPECT_TRUE(Usable(board.teamBButton));
  EXPECT_FALSE(Usable(board.specTatorButton));
  // A player of team 1 cannot switch while the teams are level.
  d.local()->SetCustomProperties({{keys::kTeam, 2}});
  RunFor(0.3);
  EXPECT_FALSE(Usable(Board(a).teamBButton));
  EXPECT_TRUE(Usable(Board(a).specTatorButton));
}

TEST_F(ScoreboardScreen, TheTeamButtonsJoinThroughTheRespawnAndBlockDuringItsCountdown) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  b.local()->SetCustomProperties({{keys::kTeam, 1}});
  RunFor(0.3);
  Scoreboard& board = Board(a);
  ASSERT_TRUE(Usable(board.teamBButton));
  board.OnTeamBClick();
  EXPECT_FALSE(a.rc->showScoreBoard());
  EXPECT_EQ(a.Prop(keys::kTeam), 2);
  a.rc->OnShowScroeBoardClick();
  RunFor(0.2);
  EXPECT_FALSE(Usable(board.teamAButton)) << "the countdown runs";
  EXPECT_FALSE(Usable(board.specTatorButton));
  RunFor(4.5);
  ASSERT_TRUE(a.rc->ourPlayer) << "spawned after the countdown";
  EXPECT_EQ(a.rc->ourPlayer->Team(), 2);
  RoomControllerProbe::ShowScoreBoard(*a.rc) = true;
  RunFor(0.2);
  EXPECT_TRUE(Usable(board.specTatorButton));
  board.OnSpectClick();
  EXPECT_EQ(a.Prop(keys::kTeam), 0);
  EXPECT_FALSE(a.rc->ourPlayer);
}

TEST_F(ScoreboardScreen, TheFreeForAllLayoutJoinsTheFightAndStatesTheKillLimit) {
  MatchPeer& a = Join("A", Settings("FFA", 300.0f, 25));
  RunFor(0.3);
  Scoreboard& board = Board(a);
  EXPECT_TRUE(board.FFAWindow->activeSelf());
  EXPECT_FALSE(board.TDMWindow->activeSelf());
  EXPECT_EQ(board.FFATeam->text, "PLAYER WHO FIRST REACHES 25 KILLS WINS");
  EXPECT_TRUE(Usable(board.joinButton));
  EXPECT_FALSE(Usable(board.specTatorButton2));
  board.OnJoinFFAClick();
  EXPECT_EQ(a.Prop(keys::kTeam), 1);
  RunFor(0.1);
  EXPECT_FALSE(board.enabled()) << "joining closes the scoreboard";
  a.rc->OnShowScroeBoardClick();
  RunFor(1.2);
  EXPECT_EQ(Rows(board.scrollParent3).size(), 1u);
}

TEST_F(ScoreboardScreen, ALockedPoliticianIsShownWithItsNoticeButJoiningFallsBackToTheFirst) {
  MatchPeer& a = Join("A", Settings("TDM"));
  RunFor(0.3);
  Scoreboard& board = Board(a);
  GameController& profile = GameController::Instance();
  profile.politicianNr = 0;
  board.OnCharSelectClick();
  EXPECT_TRUE(board.selectCharacterWindow->activeSelf());
  EXPECT_FALSE(board.TDMWindow->activeSelf());
  EXPECT_FALSE(board.mainCanvas->activeSelf());
  board.OnPolNextClick();
  EXPECT_EQ(profile.politicianNr, 1);
  EXPECT_TRUE(board.achevmentMessage->activeSelf());
  EXPECT_FALSE(board.respawnButton->activeSelf());
  EXPECT_TRUE(board.previewPoliticians[1]->activeSelf());
  RunFor(0.1);
  EXPECT_EQ(board.PolNameMain->text, "CHANCELLOR ODUYA");
  board.OnTeamAClick();
  EXPECT_EQ(profile.politicianNr, 0);
  EXPECT_EQ(a.Prop(keys::kPolitic), 0);
  RunFor(0.1);
  EXPECT_TRUE(board.mainCanvas->activeSelf());
  EXPECT_FALSE(board.selectCharacterWindow->activeSelf());
}

TEST_F(ScoreboardScreen, TitleButtonsStepThroughTheOwnedTitlesAndNoTitle) {
  MatchPeer& a = Join("A", Settings("TDM"));
  Scoreboard& board = Board(a);
  GameController& profile = GameController::Instance();
  profile.titlesOwned.clear();
  board.OnTitleButton(+1);
  EXPECT_EQ(board.titleText->text, "NO TITLE");
  EXPECT_EQ(profile.titleNr, -1);
  profile.titlesOwned = {16, 17};
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    board.OnTitleButton(+1);
    shown.push_back(board.titleText->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"PRESIDENT", "DICTATOR", "NO TITLE", "PRESIDENT"}));
  EXPECT_EQ(profile.titleNr, 16);
}

TEST_F(ScoreboardScreen, TheAdvertisementOfferShowsOnlyWhileARewardedAdIsLoadedAndConfirmsTheReward) {
  GameController& profile = GameController::Instance();
  profile.rewardedAd = nullptr;
  MatchPeer& a = Join("A", Settings("TDM"));
  RunFor(0.3);
  Scoreboard& board = Board(a);
  EXPECT_FALSE(board.OfferButtonTDM->activeSelf()) << "nothing loaded";
  bool shown = false;
  profile.rewardedAd = LoadedRewardedAd(&shown);
  ASSERT_TRUE(profile.IsRewardLoaded());
  a.rc->OnShowScroeBoardClick();
  RunFor(0.1);
  a.rc->OnShowScroeBoardClick();
  RunFor(0.1);
  ASSERT_TRUE(board.OfferButtonTDM->activeSelf());
  board.OnOfferClick();
  EXPECT_TRUE(board.OfferMenu->activeSelf());
  board.OnWatchVideoClick();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(profile.AdRewardCash);
  EXPECT_FALSE(board.OfferMenu->activeSelf());
  EXPECT_FALSE(board.OfferButtonTDM->activeSelf());
  EXPECT_TRUE(board.callBackRewardMenu->activeSelf());
  RunFor(5.2);
  EXPECT_FALSE(board.callBackRewardMenu->activeSelf());
  // With the reward active (and the ad spent) the offer stays away.
  a.rc->OnShowScroeBoardClick();
  RunFor(0.1);
  a.rc->OnShowScroeBoardClick();
  RunFor(0.1);
  EXPECT_FALSE(board.OfferButtonTDM->activeSelf());
}

TEST_F(ScoreboardScreen, OptionsAndLeaveTakeTheScreenAndTheRoom) {
  MatchPeer& a = Join("A", Settings("TDM"));
  RunFor(0.3);
  Scoreboard& board = Board(a);
  board.OnOptionsClick();
  RunFor(0.1);
  EXPECT_FALSE(a.rc->showScoreBoard());
  EXPECT_TRUE(a.rc->showOptions());
  EXPECT_FALSE(board.TDMWindow->activeSelf());
  board.OnLeaveClick();
  EXPECT_TRUE(a.rc->hud().leavingRoom);
  EXPECT_TRUE(RunUntil([&] { return !a.client->inRoom(); }));
}
