// The lobby's connection, regions and room browser.
#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "lobby/ConnectMenu.h"
#include "lobby/LobbyChoices.h"
#include "lobby/RoomButtonClick.h"
#include "lobby/RoomListRules.h"
#include "net/client/NetClient.h"
#include "rules/GameSettings.h"
#include "rules/LobbyRules.h"
#include "rules/MatchKeys.h"

namespace {
constexpr float kConnectedSettleSeconds = 0.75f;
constexpr const char* kNoRoomsText = "NO ROOM CREATED AT THE MOMENT, BE FIRST TO CREATE ONE";

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}
void SetText(engine::GameObject& row, size_t child, const std::string& text) {
  const auto& children = row.transform().children();
  if (child >= children.size()) return;
  if (auto* label = children[child]->gameObject().GetComponentInChildren<engine::Text>()) label->text = text;
}
void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}
}  // namespace

void ConnectMenu::ShowRoomsMenu() {
  if (!state_.isRegionSelected) {
    if (regionScreen) regionScreen->SetActive(true);
    return;
  }
  if (regionScreen) regionScreen->SetActive(false);
  PreparePoliticians();
  if (roomSelection) roomSelection->SetActive(true);
  currentWindow = CurrentWindow::PlayNow;
  if (state_.availableRooms.empty()) {
    StopAllRoutines();
    StartRoutine("RefreshRooms", RefreshRooms());
  }
}

void ConnectMenu::OnRegionSelected(int which) {
  state_.regionNr = which;
  if (const auto code = LobbyRules::RegionCode(which)) state_.region = *code;
  state_.isRegionSelected = true;
  ShowRoomsMenu();
}

void ConnectMenu::Refresh() {
  StopAllRoutines();
  StartRoutine("RefreshRooms", RefreshRooms());
}

void ConnectMenu::CloseShowMenu() {
  currentWindow = CurrentWindow::Main;
  if (roomSelection) roomSelection->SetActive(false);
  // The politician choice belongs to the room browser and leaves with it.
  if (charSelection) charSelection->SetActive(false);
  if (playFirstScreen) playFirstScreen->SetActive(true);
}

engine::Routine ConnectMenu::RefreshRooms() {
  state_.refreshingRooms = true;
  state_.selectedRoom = -1;
  net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr) {
    engine::Log::Warning("Lobby: no network client; the room list stays empty");
    co_return;
  }
  while (!client->isConnected()) {
    if (client->state() == net::ClientState::Disconnected) {
      const bool started = state_.regionNr != 0 ? client->ConnectToRegion(state_.region, LobbyChoices::kNetworkVersion)
                                                : client->ConnectToBestRegion(LobbyChoices::kNetworkVersion);
      if (!started) {
        OnConnectionFailed("region " + state_.region + " is not known to this client");
        co_return;
      }
    }
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(kConnectedSettleSeconds);
  state_.currentPing = client->GetPing();
  co_await engine::Seconds(state_.currentPing / 200.0);
  state_.availableRooms = client->GetRoomList();
  state_.totalPlayers = client->countOfPlayers();
  state_.totalRooms = static_cast<int>(state_.availableRooms.size());
  state_.refreshingRooms = false;
  engine::Log::Info("Lobby: " + std::to_string(state_.totalRooms) + " rooms in region " + ShownRegion());
  MakeAList();
  SetInteractable(quickPlayButton, true);
}

void ConnectMenu::MakeAList() {
  if (scrollParent) {
    const auto rows = scrollParent->transform().children();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) engine().Destroy(&(*it)->gameObject());
  }
  state_.availableRooms = RoomListRules::OrderRoomList(state_.availableRooms, LobbyChoices::kMaxPlayersAllowed);
  if (!scrollParent) return;
  for (size_t i = 0; i < state_.availableRooms.size(); ++i) {
    engine::GameObject* row =
        engine().Instantiate(roomRowTemplate, engine::Vector3(0.0f), engine::Quaternion(), &scrollParent->transform());
    if (row == nullptr) return;
    row->transform().SetLocalScale(engine::Vector3(1.0f));
    FillRow(*row, state_.availableRooms[i], static_cast<int>(i));
  }
}

void ConnectMenu::FillRow(engine::GameObject& row, const net::RoomInfo& room, int index) {
  const auto& children = row.transform().children();
  if (!children.empty()) {
    if (auto* button = children[0]->gameObject().GetComponent<RoomButtonClick>()) {
      button->roomNumber = index;
      button->onClickAction = [this](int which) { OnSelectButtonClick(which); };
    }
  }
  const net::PropertyTable& properties = room.lobbyProperties;
  SetText(row, 1, Upper(room.name));
  SetText(row, 2, Upper(properties.GetString(keys::kGameMode).value_or("")));
  SetText(row, 3, std::to_string(room.playerCount) + " / " + std::to_string(room.maxPlayers));
  SetText(row, 4, Upper(properties.GetString(keys::kMapName).value_or("")));
  SetText(row, 5, std::to_string(state_.currentPing));
  SetText(row, 6, RoomListRules::RestrictionLabel(properties));
}

void ConnectMenu::OnSelectButtonClick(int which) {
  if (which == state_.selectedRoom) return;
  if (state_.selectedRoom != -1 && scrollParent) {
    for (auto* row : scrollParent->GetComponentsInChildren<RoomButtonClick>()) {
      if (row->roomNumber == state_.selectedRoom && !row->isDestroyed()) row->UnSelected();
    }
  }
  state_.selectedRoom = which;
}

std::string ConnectMenu::ShownRegion() const {
  if (state_.regionNr != 0) return state_.region;
  const net::NetClient* client = net::NetClient::Of(engine());
  const std::string best = client != nullptr ? client->bestRegion() : std::string();
  return best.empty() ? "none" : best;
}

void ConnectMenu::UpdateRoomBrowser() {
  if (roomInfoText) roomInfoText->text = LobbyRules::StatusLine(state_.totalRooms, state_.totalPlayers, ShownRegion());
  if (state_.refreshingRooms) {
    SetInteractable(refreshButton, false);
    SetInteractable(createNewRoomButton, false);
    if (refreshMessage && !refreshMessage->activeSelf()) {
      refreshMessage->SetActive(true);
      if (blocker) blocker->SetActive(true);
    }
  } else {
    SetInteractable(refreshButton, true);
    SetInteractable(createNewRoomButton, true);
    if (refreshMessage && refreshMessage->activeSelf()) {
      refreshMessage->SetActive(false);
      if (blocker) blocker->SetActive(false);
    }
  }
  SetInteractable(conectButton, !state_.refreshingRooms && state_.selectedRoom != -1);
  if (roomInfoMessage) {
    const bool empty = state_.availableRooms.empty();
    if (roomInfoMessage->enabled() != empty) {
      roomInfoMessage->SetEnabled(empty);
      roomInfoMessage->text = empty ? kNoRoomsText : "";
    }
  }
}

void ConnectMenu::Connect() {
  if (state_.selectedRoom < 0 || state_.selectedRoom >= static_cast<int>(state_.availableRooms.size())) return;
  JoinListedRoom(state_.selectedRoom);
}

void ConnectMenu::JoinListedRoom(int index) {
  const net::RoomInfo& room = state_.availableRooms[static_cast<size_t>(index)];
  const net::PropertyTable& p = room.lobbyProperties;
  const auto flag = [&](const char* key) { return p.GetBool(key).value_or(false); };
  JoinCreateRoom(room.name, p.GetString(keys::kMapName).value_or(""), room.maxPlayers,
                 p.GetString(keys::kGameMode).value_or(""), p.GetFloat(keys::kRoundDuration).value_or(0.0f),
                 p.GetInt(keys::kKillLimit).value_or(-1), flag(keys::kRpgOnly), flag(keys::kSniperOnly),
                 flag(keys::kPistolOnly), flag(keys::kIsArms));
}

void ConnectMenu::OnConnectionFailed(const std::string& reason) {
  engine::Log::Warning("Lobby: connection failed: " + reason);
  GameSettings::errorText = "Connection problem, pelase try again";
  StopAllRoutines();
  // Shown at once rather than at the next join, and the browser's refresh button
  // works again: otherwise a failed refresh leaves the room list behind its
  // blocker with nothing said.
  state_.refreshingRooms = false;
  state_.loadingMap = true;
}
