// The in-match scoreboard, open whenever the match controller's showScoreBoard
// flag is set (at match entry, from the HUD's scoreboard button and in the
// post-round phase): the room summary, the ranked rows with kills, deaths, ping
// and the dead mark, the team scores, and the choices of the match: a team (team
// deathmatch) or the fight (free-for-all), spectating, the politician and the
// title, the options, a rewarded advertisement and leaving the room. Two layouts,
// one per game mode. The match controller enables the component exactly while
// the flag is set; enabling shows it, disabling hides it. The decisions and texts
// are ScoreboardRules'.
//
// Split: Scoreboard.cpp (showing, hiding, the per-frame texts and buttons, the
// rows), Scoreboard_Choices.cpp (the buttons' operations, the character and
// title choice, the advertisement). Frame thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class RoomController;

class Scoreboard : public engine::Component {
 public:
  engine::Handle<RoomController> rc;
  std::vector<engine::Handle<engine::GameObject>> previewPoliticians;  // one per soldier template
  engine::Handle<engine::GameObject> TDMWindow;
  engine::Handle<engine::GameObject> FFAWindow;
  engine::Handle<engine::GameObject> OfferMenu;
  engine::Handle<engine::GameObject> OfferButtonTDM;
  engine::Handle<engine::GameObject> OfferButtonFFA;
  engine::Handle<engine::Text> TDMroomInfo;
  engine::Handle<engine::Text> FFAroomInfo;
  engine::Handle<engine::Text> TDMPolName;
  engine::Handle<engine::Text> FFAPolName;
  engine::Handle<engine::Text> PolNameMain;
  engine::Handle<engine::Text> TDMTeamA;
  engine::Handle<engine::Text> TDMTeamB;
  engine::Handle<engine::Text> FFATeam;
  int gameMode = 0;  // 1 while the team layout is shown
  engine::Handle<engine::Button> teamAButton;
  engine::Handle<engine::Button> teamBButton;
  engine::Handle<engine::Button> joinButton;
  engine::Handle<engine::Button> specTatorButton;
  engine::Handle<engine::Button> specTatorButton2;
  engine::Handle<engine::GameObject> scrollParent1;  // team 1 rows
  engine::Handle<engine::GameObject> scrollParent2;  // team 2 rows
  engine::Handle<engine::GameObject> scrollParent3;  // free-for-all rows
  engine::Handle<engine::GameObject> selectCharacterWindow;
  engine::Handle<engine::GameObject> mainCanvas;  // the HUD, hidden while choosing a character
  engine::Handle<engine::GameObject> cameraTouse;
  engine::Handle<engine::GameObject> achevmentMessage;  // the chosen politician is locked
  engine::Handle<engine::GameObject> respawnButton;     // confirms the politician
  std::vector<int> charInfo;                            // 2: locked until the character unlock
  engine::Handle<engine::Text> titleText;
  int titleNr = -1;  // position in the profile's owned titles; -1 no title
  engine::Handle<engine::GameObject> firstKillTeamArmMessage;
  engine::Handle<engine::GameObject> callBackRewardMenu;
  engine::Handle<engine::GameObject> scoreboardButton;  // the HUD's button that opens and closes it
  float rowHeight = 30.0f;                              // canvas units between rows

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Buttons (Scoreboard_Choices.cpp).
  void OnTeamAClick();
  void OnTeamBClick();
  void OnJoinFFAClick();
  void OnSpectClick();
  void OnOptionsClick();
  void OnLeaveClick();
  void OnCloseClick();
  void OnCharSelectClick();
  void OnCharSelectBack();
  void OnPolNextClick();
  void OnPolBackClick();
  void OnTitleButton(int which);
  void OnWatchVideoClick();
  void OnOfferClick();  // the offer button: shows the offer
  void CallBackRewardAd();

  // Row builders, repeated every second while shown.
  void MakeAList();
  void MakeAList2Teams();

  // The selected politician's display name (the soldier template's).
  std::string PoliticianName() const;

 private:
  bool InRoom() const;
  // The texts and the buttons' states, every frame while shown.
  void Refresh();
  void LockCheck(bool withChange);
  void ShowLayout();
  void HideLayout();
  bool OfferReady() const;
  engine::Routine ConfirmReward();
};
