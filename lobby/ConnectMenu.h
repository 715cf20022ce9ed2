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
// Aspects: ConnectMenu.cpp (start-up, per-frame work, options, toggles, errors),
// ConnectMenu_Rooms.cpp (regions and room browser), ConnectMenu_Create.cpp (room
// creation, quick play, joining, scene wiring), ConnectMenu_DailyBonus.cpp,
// ConnectMenu_Shop.cpp (leader shop and politicians).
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
#include "net/client/NetBehaviour.h"
#include "net/protocol/Messages.h"
#include "rules/GameMode.h"
#include "rules/ProfanityFilter.h"

class OptionsSettings;
class RoomController;
class TreasureChest;
namespace engine {
class Camera;
}

class ConnectMenu : public net::NetBehaviour {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  CurrentWindow currentWindow = CurrentWindow::Main;
  std::string matchControllerTemplate;  // the match controller object's template
  std::string buySpotTemplate;
  std::string roomRowTemplate;  // a row of the room list (seven children, see MakeAList)
  static constexpr int maxPlayersAlowed = 100;
  std::vector<AvailableMaps> availableMaps;
  int totalPlayers = 0;
  int totalRooms = 0;
  const std::string networkVersion = "vantorqV1m";
  std::string roomName;
  const std::vector<int> playerLimitsCity = {2, 4, 6, 8, 10};
  const std::vector<int> playerLimitsIsland = {2, 4, 6, 8};
  const std::vector<int> playerLimitsHalloween = {2, 4, 6, 8, 10};
  std::vector<int> playerLimits;
  const std::vector<std::string> gameModes{GameMode::kAll.begin(), GameMode::kAll.end()};
  const std::vector<int> roundDurations = {300, 300};
  const std::vector<int> killLimits = {25, 50, 75, 100};
  int selectedPlayerLimit = 0;
  int selectedGameMode = 0;
  int selectedMap = 0;
  int selectedKillLimit = 1;
  bool loadingMap = false;
  bool refreshingRooms = false;
  int selectedRoom = -1;
  int currentPing = -1;
  std::vector<net::RoomInfo> availableRooms;
  std::string playerName;
  engine::Handle<OptionsSettings> os;
  const std::string playerNamePrefsName = "PlayerName";
  const std::string playerLimitPrefsName = "SelectedPlayerLimit";
  const std::string gameModePrefsName = "SelectedGameMode";
  const std::string selectedMapPrefsName = "SelectedMap";
  // Word-list names handed to the room-name filter (content/wordlists/<name>.txt);
  // empty: every list.
  std::vector<std::string> Sources;
  engine::Handle<TreasureChest> pMain;
  int currentLeaderShopPage = 0;
  std::vector<int> availableChar;
  bool isRegionSelected = false;
  std::string region = "eu";
  int regionNr = 0;
  std::vector<std::string> roomsNames;
  // Whether start-up asks for the full screen (a phone does; a desktop window keeps its frame).
  bool fullScreen = true;

  // Scene references: windows and blockers.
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
  // Profile display: the label and the text it last showed.
  engine::Handle<engine::Text> leaderPointLabel;
  std::string leaderPointText;
  // Daily bonus.
  engine::Handle<engine::Camera> chestcamera;
  ObjectRef mainCamera, mainCanvas, dailyBonusesMenu, rewardSound;
  std::vector<engine::Handle<TreasureChest>> leaderPointsChests, extraMoneyChests;
  engine::Handle<engine::Text> dailyBonusInfo, bonusReward;
  // Leader shop and politicians.
  ObjectRef leaderShop;
  std::vector<ObjectRef> leaderShopPages;
  engine::Handle<engine::Text> leaderShopInfoText, leadershopPointsText;
  std::vector<ObjectRef> previewPoliticians;  // object name: the politician's display name
  engine::Handle<engine::Text> politicianName;
  ObjectRef charSelection, waitingDataMessage, chooseCharButton;

  // Lifecycle (ConnectMenu.cpp).
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Start-up, options and shared parts (ConnectMenu.cpp).
  void OnButtonPlayClick();
  void OfflineSaveSelect();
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
  // Shows text in upper case on the error banner for 2.5 s.
  void ShowAndHideError(const std::string& text);
  // The leader-points label (the profile's leaderPointsShown writes it).
  void ShowLeaderPoints(const std::string& text);

  // Regions and room browser (ConnectMenu_Rooms.cpp).
  void ShowRoomsMenu();
  void OnRegionSelected(int which);
  void Refresh();
  void CloseShowMenu();
  void OnSelectButtonClick(int which);
  void Connect();
  void MakeAList();

  // Room creation, quick play and joining (ConnectMenu_Create.cpp).
  void CreateNewRoom();
  void SetPlayerLimit(int howMuch);
  void SetPlayerMap(int howMuch);
  void SetPlayerMode(int howMuch);
  void SetPlayerKillLimit(int howMuch);
  void CreateNewRoomClose();
  void CreateNewRoomPress();
  void OnQuickPlay();
  void QuickPlayCreateNew();
  void JoinCreateRoom(const std::string& newRoomName, const std::string& newMapName, int newMaxPlayers,
                      const std::string& newGameMode, float roundDuration, int newKillLimit, bool rpgOnlyRoom,
                      bool sniperOnlyRoom, bool pistolOnlyRoom, bool isArmsRoom);

  // Daily bonus (ConnectMenu_DailyBonus.cpp).
  void OndailyBonusClick();
  void OnCloseDaily();

  // Leader shop and politicians (ConnectMenu_Shop.cpp).
  void OnShopButtonClick();
  void OnShopClose();
  void LeaderShopNavigation(int which);
  void PreparePoliticians();
  void SetPolitician();
  void OnPolNextClick();
  void OnPolBackClick();
  void OnChooseCharClick();

  // Network client callbacks.
  void OnConnectionFailed(const std::string& reason) override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(int code, const std::string& message) override;
  void OnJoinRoomFailed(int code, const std::string& message) override;

 private:
  // ConnectMenu.cpp
  void ResolveNickname();
  void RequestServerTime();
  void RestoreChoices();
  void SetUpScreen();
  void UpdateRestrictionArt();
  void ShowKillLimitSelectorForMode();
  engine::Routine ErrorBanner(std::string text);
  // ConnectMenu_Rooms.cpp
  engine::Routine RefreshRooms();
  void UpdateRoomBrowser();
  std::string ShownRegion() const;
  void FillRow(engine::GameObject& row, const net::RoomInfo& room, int index);
  void JoinListedRoom(int index);
  // ConnectMenu_Create.cpp
  engine::Routine JoinCreateRoomRoutine(std::string newRoomName, std::string newMapName, int newMaxPlayers,
                                        std::string newGameMode, float roundDuration, int newKillLimit,
                                        bool rpgOnlyRoom, bool sniperOnlyRoom, bool pistolOnlyRoom, bool isArmsRoom);
  void UpdateLoading();
  void ShowCreationChoices();
  void SelectMapLimits();
  void OnSceneLoaded(int buildIndex);
  const ProfanityFilter& Filter();
  // ConnectMenu_Shop.cpp
  void StepPolitician(int step);
  // ConnectMenu_DailyBonus.cpp
  // Where the primary pointer (the mouse's left button or the first finger) was
  // lifted in this frame, if it was.
  std::optional<engine::Vector2> PrimaryPointerReleased() const;
  void ChestHitTest(engine::Vector2 screenPoint);
  engine::Routine RewardDaily(bool isReward);
  std::vector<engine::Handle<TreasureChest>>& ChestsOfKind(int kind);

  std::unique_ptr<ProfanityFilter> filter_;
  engine::Subscription leaderPointsShown_;  // to the profile, while this lobby shows its leader points
};
