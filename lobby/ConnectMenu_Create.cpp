// Room creation, quick play, the join-or-create routine, its callbacks, the
// loading check and the wiring of the joined map scene.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "lobby/ConnectMenu.h"
#include "lobby/LobbyChoices.h"
#include "lobby/MatchSceneWiring.h"
#include "lobby/RoomListRules.h"
#include "lobby/RoomSettings.h"
#include "net/client/NetClient.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/LobbyRules.h"
#include "rules/MatchKeys.h"
#include "rules/NameRules.h"

namespace {
constexpr float kConnectedSettleSeconds = 0.5f;

void SetActive(const ConnectMenu::ObjectRef& object, bool active) {
  if (object) object->SetActive(active);
}
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
bool IsOn(const engine::Handle<engine::Toggle>& toggle) { return toggle && toggle->isOn(); }
}  // namespace

void ConnectMenu::SelectMapLimits() {
  state_.playerLimits = state_.selectedMap == 0   ? LobbyChoices::kPlayerLimitsCity
                        : state_.selectedMap == 1 ? LobbyChoices::kPlayerLimitsHalloween
                                                  : LobbyChoices::kPlayerLimitsIsland;
}

void ConnectMenu::ShowCreationChoices() {
  SetText(playerkillText, std::to_string(LobbyChoices::kKillLimits[static_cast<size_t>(state_.selectedKillLimit)]));
  SetText(playerModeText, std::string(GameMode::kAll[static_cast<size_t>(state_.selectedGameMode)]));
  if (!availableMaps.empty()) {
    const AvailableMaps& map = availableMaps[static_cast<size_t>(state_.selectedMap)];
    SetText(playerMapText, map.mapName);
    if (mapIamge) mapIamge->sprite = map.mapPreview;
  }
  SetText(playerLimitText, std::to_string(state_.playerLimits[static_cast<size_t>(state_.selectedPlayerLimit)]));
}

void ConnectMenu::CreateNewRoom() {
  ShowKillLimitSelectorForMode();
  ShowCreationChoices();
  state_.roomName = LobbyRules::ProposedRoomName(roomsNames, engine::Random::Global());
  if (roomNameInput) roomNameInput->SetText(state_.roomName);
  SetActive(createNewRoom, true);
  SetActive(roomSelection, false);
}

void ConnectMenu::SetPlayerLimit(int howMuch) {
  state_.selectedPlayerLimit =
      LobbyRules::Clamp(state_.selectedPlayerLimit + howMuch, static_cast<int>(state_.playerLimits.size()));
  ShowCreationChoices();
}

void ConnectMenu::SetPlayerMap(int howMuch) {
  state_.selectedMap = LobbyRules::Clamp(state_.selectedMap + howMuch, static_cast<int>(availableMaps.size()));
  SelectMapLimits();
  SetPlayerLimit(0);
}

void ConnectMenu::SetPlayerMode(int howMuch) {
  state_.selectedGameMode =
      LobbyRules::Clamp(state_.selectedGameMode + howMuch, static_cast<int>(GameMode::kAll.size()));
  if (!IsOn(armsRace)) ShowKillLimitSelectorForMode();
  ShowCreationChoices();
}

void ConnectMenu::SetPlayerKillLimit(int howMuch) {
  state_.selectedKillLimit =
      LobbyRules::Clamp(state_.selectedKillLimit + howMuch, static_cast<int>(LobbyChoices::kKillLimits.size()));
  ShowCreationChoices();
}

void ConnectMenu::CreateNewRoomClose() {
  SetActive(createNewRoom, false);
  SetActive(roomSelection, true);
}

const ProfanityFilter& ConnectMenu::Filter() {
  if (!filter_) filter_ = std::make_unique<ProfanityFilter>(ProfanityFilter::FromSources(Sources));
  return *filter_;
}

void ConnectMenu::CreateNewRoomPress() {
  const std::string name = roomNameInput ? roomNameInput->text() : state_.roomName;
  // A refused name stays in the field, so the player can mend it.
  const std::string refusal = NameRules::Refusal(name, Filter(), "Room name");
  if (!refusal.empty()) return ShowAndHideError(refusal);
  state_.roomName = name;
  const std::string mode(GameMode::kAll[static_cast<size_t>(state_.selectedGameMode)]);
  const std::string mapName =
      availableMaps.empty() ? "" : availableMaps[static_cast<size_t>(state_.selectedMap)].mapName;
  JoinCreateRoom(
      name, mapName, state_.playerLimits[static_cast<size_t>(state_.selectedPlayerLimit)], mode,
      static_cast<float>(LobbyChoices::kRoundDurations[static_cast<size_t>(state_.selectedGameMode)]),
      GameMode::IsFreeForAll(mode) ? LobbyChoices::kKillLimits[static_cast<size_t>(state_.selectedKillLimit)] : -1,
      IsOn(rpgOnly), IsOn(sniperOnly), IsOn(pistolOnly), IsOn(armsRace));
  engine::Prefs& prefs = engine::Prefs::Global();
  prefs.SetInt(LobbyChoices::kPlayerLimitPrefsName, state_.selectedPlayerLimit);
  prefs.SetInt(LobbyChoices::kGameModePrefsName, state_.selectedGameMode);
  prefs.SetInt(LobbyChoices::kSelectedMapPrefsName, state_.selectedMap);
  prefs.Save();
}

void ConnectMenu::OnQuickPlay() {
  std::vector<int> candidates;
  if (state_.totalRooms > 0) candidates = RoomListRules::QuickPlayCandidates(state_.availableRooms);
  if (candidates.empty()) return QuickPlayCreateNew();
  state_.selectedRoom =
      candidates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(candidates.size())))];
  JoinListedRoom(state_.selectedRoom);
}

void ConnectMenu::QuickPlayCreateNew() {
  engine::Random& random = engine::Random::Global();
  state_.selectedGameMode = random.Range(0, static_cast<int>(GameMode::kAll.size()));
  state_.selectedKillLimit = random.Range(0, static_cast<int>(LobbyChoices::kKillLimits.size()));
  state_.selectedMap = random.Range(0, static_cast<int>(availableMaps.size()));
  SelectMapLimits();
  state_.selectedPlayerLimit = random.Range(0, static_cast<int>(state_.playerLimits.size()));
  state_.roomName = LobbyRules::ProposedRoomName(roomsNames, random);
  const auto coin = [&] { return random.Range(0, 2) == 1; };
  const bool rpg = coin();
  const bool sniper = !rpg && coin();
  const bool pistol = !sniper && coin();
  const bool arms = !pistol && coin();
  const std::string mode(GameMode::kAll[static_cast<size_t>(state_.selectedGameMode)]);
  const std::string mapName =
      availableMaps.empty() ? "" : availableMaps[static_cast<size_t>(state_.selectedMap)].mapName;
  JoinCreateRoom(
      state_.roomName, mapName, state_.playerLimits[static_cast<size_t>(state_.selectedPlayerLimit)], mode,
      static_cast<float>(LobbyChoices::kRoundDurations[static_cast<size_t>(state_.selectedGameMode)]),
      GameMode::IsFreeForAll(mode) ? LobbyChoices::kKillLimits[static_cast<size_t>(state_.selectedKillLimit)] : -1, rpg,
      sniper, pistol, arms);
}

void ConnectMenu::JoinCreateRoom(const std::string& newRoomName, const std::string& newMapName, int newMaxPlayers,
                                 const std::string& newGameMode, float roundDuration, int newKillLimit,
                                 bool rpgOnlyRoom, bool sniperOnlyRoom, bool pistolOnlyRoom, bool isArmsRoom) {
  StartRoutine("JoinCreateRoom",
               JoinCreateRoomRoutine(newRoomName, newMapName, newMaxPlayers, newGameMode, roundDuration, newKillLimit,
                                     rpgOnlyRoom, sniperOnlyRoom, pistolOnlyRoom, isArmsRoom));
}

engine::Routine ConnectMenu::JoinCreateRoomRoutine(std::string newRoomName, std::string newMapName, int newMaxPlayers,
                                                   std::string newGameMode, float roundDuration, int newKillLimit,
                                                   bool rpgOnlyRoom, bool sniperOnlyRoom, bool pistolOnlyRoom,
                                                   bool isArmsRoom) {
  state_.loadingMap = true;
  net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr) {
    GameSettings::errorText = "Unable to connect to game server, please try again";
    co_return;
  }
  while (!client->isConnected()) {
    if (client->state() == net::ClientState::Disconnected &&
        !client->ConnectToBestRegion(LobbyChoices::kNetworkVersion)) {
      GameSettings::errorText = "Unable to connect to game server, please try again";
      co_return;
    }
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(kConnectedSettleSeconds);
  state_.playerName = AcceptedPlayerName(state_.playerName);
  engine::Prefs::Global().SetString(LobbyChoices::kPlayerNamePrefsName, state_.playerName);
  engine::Prefs::Global().Save();
  client->SetNickname(state_.playerName);
  if (client->isConnected()) {
    RoomSettings settings;
    settings.mapName = newMapName;
    settings.maxPlayers = newMaxPlayers;
    settings.gameMode = newGameMode;
    settings.roundDuration = roundDuration;
    settings.killLimit = newKillLimit;
    settings.rpgOnly = rpgOnlyRoom;
    settings.sniperOnly = sniperOnlyRoom;
    settings.pistolOnly = pistolOnlyRoom;
    settings.isArms = isArmsRoom;
    client->JoinOrCreateRoom(newRoomName, settings.ToRoomOptions());
    co_return;
  }
  GameSettings::errorText = "Unable to connect to game server, please try again";
  co_await engine::NextFrame();
}

void ConnectMenu::UpdateLoading() {
  if (connectingMessage && !connectingMessage->activeSelf()) {
    connectingMessage->SetActive(true);
    SetActive(blocker, true);
  }
  if (GameSettings::errorText.empty()) return;
  SetActive(blocker, false);
  SetActive(connectingMessage, false);
  StopAllRoutines();
  ShowAndHideError(GameSettings::errorText);
  if (net::NetClient* client = net::NetClient::Of(engine()); client != nullptr && client->inRoom()) {
    client->LeaveRoom();
  }
  GameSettings::errorText.clear();
  state_.loadingMap = false;
  // A practice that could not be joined leaves nothing running behind it.
  StopPractice();
}

void ConnectMenu::OnJoinedRoom() {
  if (!state_.loadingMap) return;  // a join the lobby did not ask for (a tool driving the client)
  net::NetClient* client = net::NetClient::Of(engine());
  client->SetMessageQueueRunning(false);
  const std::string map = client->currentRoom()->customProperties().GetString(keys::kMapName).value_or("");
  if (!engine().scenes().LoadScene(map)) {
    client->SetMessageQueueRunning(true);
    GameSettings::errorText = "Unable join new room: unknown map " + map;
  }
}

void ConnectMenu::OnCreateRoomFailed(int /*code*/, const std::string& message) {
  GameSettings::errorText = "Unable to create: " + message;
  StopAllRoutines();
}

void ConnectMenu::OnJoinRoomFailed(int /*code*/, const std::string& message) {
  GameSettings::errorText = "Unable join new room: " + message;
  StopAllRoutines();
}

void ConnectMenu::OnSceneLoaded(int buildIndex) {
  if (buildIndex <= 0) return;
  WireMatchScene(engine(), matchControllerTemplate, buySpotTemplate);
  engine().Destroy(&gameObject());
}
