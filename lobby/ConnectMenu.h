// ConnectMenu: the lobby controller of the menu scene "_MainMenu". It owns the
// lobby's windows, the player's nickname, the remembered room-creation choices,
// the start-up of the online services, the region choice and room browser, room
// creation, quick play and joining, the daily bonus window, the leader shop and
// the politician choice, and hears the network client's callbacks.
//
// Created with the menu scene; its object survives the change into a joined
// room's map scene just long enough to wire that scene to a new match controller,
// then destroys itself. Every scene reference is optional: a lobby built without
// some window simply does not show it. Frame thread only.
//
// Its face: the scene builder (scenery/MainMenuScene*) writes the configuration and
// the scene references below once, before the first frame; the buttons it builds
// call the named operations; everybody else reads the lobby's state through
// state() (lobby/LobbyState.h), which only the lobby writes.
//
// Aspects: ConnectMenu.cpp (start-up, per-frame work, options, toggles, errors),
// ConnectMenu_Rooms.cpp (regions and room browser), ConnectMenu_Create.cpp (room
// creation, quick play, joining, scene wiring), ConnectMenu_DailyBonus.cpp,
// ConnectMenu_Shop.cpp (leader shop and politicians), ConnectMenu_Practice.cpp (a
// room against bots on this machine).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/AvailableMaps.h"
#include "lobby/CurrentWindow.h"
#include "lobby/LobbyState.h"
#include "lobby/PracticeChoice.h"
#include "net/client/NetBehaviour.h"
#include "rules/ProfanityFilter.h"

class OptionsSettings;
class TreasureChest;
namespace engine {
class Camera;
}

class ConnectMenu : public net::NetBehaviour {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  ConnectMenu();
  ~ConnectMenu() override;

  // The window in front. Written by the lobby, and by the options panel
  // (ui/OptionsSettings) when it closes.
  CurrentWindow currentWindow = CurrentWindow::Main;

  // Configuration, written by the scene builder.
  std::string matchControllerTemplate;  // the match controller object's template
  std::string buySpotTemplate;
  std::string roomRowTemplate;  // a row of the room list (seven children, see MakeAList)
  std::vector<AvailableMaps> availableMaps;
  std::vector<std::string> roomsNames;  // stock room names a proposed name starts with
  // Whether start-up asks for the full screen (a phone does; a desktop window keeps its frame).
  bool fullScreen = true;
  // Word-list names handed to the room-name filter (content/wordlists/<name>.txt);
  // empty (nobody sets it today): every list.
  std::vector<std::string> Sources;

  // Scene references, written by the scene builder; the lobby only shows, hides
  // and fills them. Windows and blockers.
  ObjectRef playFirstScreen, roomSelection, createNewRoom, blocker, blocker2, regionScreen, options, messageGo;
  engine::Handle<engine::Text> messageText;
  // Room browser.
  engine::Handle<engine::Text> roomInfoText;     // the status line
  engine::Handle<engine::Text> roomInfoMessage;  // "NO ROOM CREATED AT THE MOMENT, ..."
  engine::Handle<engine::Button> conectButton, refreshButton, createNewRoomButton, quickPlayButton;
  ObjectRef scrollParent, refreshMessage, connectingMessage;
  // Room creation.
  engine::Handle<engine::Text> playerLimitText, playerModeText, playerMapText, playerkillText;
  ObjectRef killLimitSelector;
  engine::Handle<engine::InputField> roomNameInput;
  engine::Handle<engine::Image> mapIamge;
  engine::Handle<engine::Toggle> rpgOnly, sniperOnly, pistolOnly, armsRace;
  ObjectRef rpgOff, sniperOff, pistolOff, armsOff;
  // Error banner.
  ObjectRef errorBanner;
  engine::Handle<engine::Text> erroMessageText;
  // Profile display: the leader-points label.
  engine::Handle<engine::Text> leaderPointLabel;
  // Daily bonus.
  engine::Handle<engine::Camera> chestcamera;
  ObjectRef mainCamera, mainCanvas, dailyBonusesMenu, rewardSound;
  std::vector<engine::Handle<TreasureChest>> leaderPointsChests, extraMoneyChests;
  engine::Handle<engine::Text> dailyBonusInfo, bonusReward;
  // Leader shop and politicians (the shop's tabs, lobby/LeaderShopTab, also write
  // the points text after a purchase).
  ObjectRef leaderShop;
  std::vector<ObjectRef> leaderShopPages;
  engine::Handle<engine::Text> leaderShopInfoText, leadershopPointsText;
  std::vector<ObjectRef> previewPoliticians;  // object name: the politician's display name
  engine::Handle<engine::Text> politicianName;
  ObjectRef charSelection, waitingDataMessage, chooseCharButton;
  ObjectRef settingsWindow;  // the options' settings window
  // Practice against bots: the window, its choices and its error line.
  ObjectRef practiceWindow;
  engine::Handle<engine::Text> practiceMapText, practiceModeText, practiceDifficultyText, practiceBotsText,
      practiceErrorText;

  // What the lobby has chosen and shows; only the lobby writes it.
  const LobbyState& state() const { return state_; }

  // Lifecycle (ConnectMenu.cpp).
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Escape (ConnectMenu_Escape.cpp): presses the back or close button of the
  // window on top, so every lobby window backs out as its own button does.
  void BackOut();

  // Buttons and toggles: start-up, options and shared parts (ConnectMenu.cpp).
  void OnButtonPlayClick();
  void OnButtonOptionsClick();
  void OnButtonOptionsClose();
  void DeleteAllData();
  // The games service's achievements and leader-points screens (nothing while signed out).
  void OnAchievements();
  void OnHighScores();
  void OnToogleRpgChanged();
  void OnToogleSniperChanged();
  void OnTooglePistolChanged();
  void OnToogleArmsChanged();
  // Shows text in upper case on the error banner for 2.5 s (the shop's tabs use it too).
  void ShowAndHideError(const std::string& text);

  // Regions and room browser (ConnectMenu_Rooms.cpp).
  void OnRegionSelected(int which);
  void Refresh();
  void CloseShowMenu();
  void Connect();

  // Room creation, quick play and joining (ConnectMenu_Create.cpp).
  void CreateNewRoom();
  void SetPlayerLimit(int howMuch);
  void SetPlayerMap(int howMuch);
  void SetPlayerMode(int howMuch);
  void SetPlayerKillLimit(int howMuch);
  void CreateNewRoomClose();
  void CreateNewRoomPress();
  void OnQuickPlay();

  // Daily bonus (ConnectMenu_DailyBonus.cpp).
  void OndailyBonusClick();
  void OnCloseDaily();

  // Leader shop and politicians (ConnectMenu_Shop.cpp).
  void OnShopButtonClick();
  void OnShopClose();
  void LeaderShopNavigation(int which);
  void SetPolitician();
  void OnPolNextClick();
  void OnPolBackClick();
  void OnChooseCharClick();

  // Practice against bots on this machine (ConnectMenu_Practice.cpp). The start
  // runs the practice programs (lobby/PracticeServers.h) and joins their room; the
  // window says why when they cannot start.
  void OnPracticeClick();
  void OnPracticeClose();
  void SetPracticeMap(int howMuch);
  void SetPracticeMode(int howMuch);
  void SetPracticeDifficulty(int howMuch);
  void SetPracticeBots(int howMuch);
  void OnPracticeStart();

  // Network client callbacks.
  void OnConnectionFailed(const std::string& reason) override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(int code, const std::string& message) override;
  void OnJoinRoomFailed(int code, const std::string& message) override;

 private:
  friend class LobbyFixture;  // the tests' set-up pretends a join is under way

  // ConnectMenu.cpp
  void ResolveNickname();
  std::string AcceptedPlayerName(const std::string& name);
  void RequestServerTime();
  void RestoreChoices();
  void SetUpScreen();
  void OfflineSaveSelect();
  void UpdateRestrictionArt();
  void ShowKillLimitSelectorForMode();
  engine::Routine ErrorBanner(std::string text);
  // The leader-points label (the profile's leaderPointsShown calls it).
  void ShowLeaderPoints(const std::string& text);
  // ConnectMenu_Rooms.cpp
  void ShowRoomsMenu();
  void OnSelectButtonClick(int which);
  void MakeAList();
  engine::Routine RefreshRooms();
  void UpdateRoomBrowser();
  std::string ShownRegion() const;
  void FillRow(engine::GameObject& row, const net::RoomInfo& room, int index);
  void JoinListedRoom(int index);
  // ConnectMenu_Create.cpp
  void QuickPlayCreateNew();
  void JoinCreateRoom(const std::string& newRoomName, const std::string& newMapName, int newMaxPlayers,
                      const std::string& newGameMode, float roundDuration, int newKillLimit, bool rpgOnlyRoom,
                      bool sniperOnlyRoom, bool pistolOnlyRoom, bool isArmsRoom);
  engine::Routine JoinCreateRoomRoutine(std::string newRoomName, std::string newMapName, int newMaxPlayers,
                                        std::string newGameMode, float roundDuration, int newKillLimit,
                                        bool rpgOnlyRoom, bool sniperOnlyRoom, bool pistolOnlyRoom, bool isArmsRoom);
  void UpdateLoading();
  void ShowCreationChoices();
  void SelectMapLimits();
  void OnSceneLoaded(int buildIndex);
  const ProfanityFilter& Filter();
  // ConnectMenu_Practice.cpp
  void ShowPracticeChoices();
  void StopPractice();
  engine::Routine PracticeRoutine(PracticeChoice choice);
  // ConnectMenu_Shop.cpp
  void PreparePoliticians();
  void StepPolitician(int step);
  // ConnectMenu_DailyBonus.cpp
  // Where the primary pointer (the mouse's left button or the first finger) was
  // lifted in this frame, if it was.
  std::optional<engine::Vector2> PrimaryPointerReleased() const;
  void ChestHitTest(engine::Vector2 screenPoint);
  engine::Routine RewardDaily(bool isReward);
  std::vector<engine::Handle<TreasureChest>>& ChestsOfKind(int kind);

  LobbyState state_;
  engine::Handle<OptionsSettings> os_;   // the options panel on the lobby's object
  engine::Handle<TreasureChest> pMain_;  // the daily-bonus chest shown open
  std::unique_ptr<ProfanityFilter> filter_;
  engine::Subscription leaderPointsShown_;  // to the profile, while this lobby shows its leader points
};
