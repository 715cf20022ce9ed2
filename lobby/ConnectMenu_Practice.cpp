// Practice against bots: the practice window's choices, the start of the room
// server and bots on this machine, the join of their room, and their stop once
// the player is back in the lobby.
#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "lobby/ConnectMenu.h"
#include "lobby/LobbyChoices.h"
#include "lobby/PracticeServers.h"
#include "net/client/NetClient.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/LobbyRules.h"

namespace {
// Long enough for the server's first answer on a loaded machine; a server that is
// up answers within milliseconds.
constexpr double kPracticeConnectSeconds = 10.0;

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}
}  // namespace

void ConnectMenu::OnPracticeClick() {
  SetText(practiceErrorText, "");
  ShowPracticeChoices();
  if (playFirstScreen) playFirstScreen->SetActive(false);
  if (practiceWindow) practiceWindow->SetActive(true);
}

void ConnectMenu::OnPracticeClose() {
  if (practiceWindow) practiceWindow->SetActive(false);
  if (playFirstScreen) playFirstScreen->SetActive(true);
}

void ConnectMenu::ShowPracticeChoices() {
  if (!availableMaps.empty()) {
    state_.practiceMap = LobbyRules::Clamp(state_.practiceMap, static_cast<int>(availableMaps.size()));
    SetText(practiceMapText, availableMaps[static_cast<size_t>(state_.practiceMap)].mapName);
  }
  SetText(practiceModeText, std::string(GameMode::kAll[static_cast<size_t>(state_.practiceMode)]));
  SetText(practiceDifficultyText,
          Upper(LobbyChoices::kPracticeDifficulties[static_cast<size_t>(state_.practiceDifficulty)]));
  SetText(practiceBotsText, std::to_string(state_.practiceBots));
}

void ConnectMenu::SetPracticeMap(int howMuch) {
  state_.practiceMap = LobbyRules::Clamp(state_.practiceMap + howMuch, static_cast<int>(availableMaps.size()));
  ShowPracticeChoices();
}

void ConnectMenu::SetPracticeMode(int howMuch) {
  state_.practiceMode = LobbyRules::Clamp(state_.practiceMode + howMuch, static_cast<int>(GameMode::kAll.size()));
  ShowPracticeChoices();
}

void ConnectMenu::SetPracticeDifficulty(int howMuch) {
  state_.practiceDifficulty = LobbyRules::Clamp(state_.practiceDifficulty + howMuch,
                                                static_cast<int>(LobbyChoices::kPracticeDifficulties.size()));
  ShowPracticeChoices();
}

void ConnectMenu::SetPracticeBots(int howMuch) {
  state_.practiceBots = std::clamp(state_.practiceBots + howMuch, 1, LobbyChoices::kMaxPracticeBots);
  ShowPracticeChoices();
}

void ConnectMenu::OnPracticeStart() {
  if (state_.loadingMap) return;  // a join is under way already
  PracticeServers* practice = PracticeServers::Of(engine());
  if (practice == nullptr) {
    SetText(practiceErrorText, "PRACTICE NEEDS THE ROOM SERVER PROGRAM, WHICH THIS GAME WAS STARTED WITHOUT");
    return;
  }
  PracticeChoice choice;
  choice.mapName = availableMaps.empty() ? "City" : availableMaps[static_cast<size_t>(state_.practiceMap)].mapName;
  choice.gameMode = std::string(GameMode::kAll[static_cast<size_t>(state_.practiceMode)]);
  choice.difficulty = LobbyChoices::kPracticeDifficulties[static_cast<size_t>(state_.practiceDifficulty)];
  choice.bots = state_.practiceBots;
  choice.roundSeconds = static_cast<float>(LobbyChoices::kRoundDurations[static_cast<size_t>(state_.practiceMode)]);
  choice.killLimit = GameMode::IsFreeForAll(choice.gameMode) ? LobbyChoices::kKillLimits[0] : -1;
  if (const std::string problem = practice->Start(choice); !problem.empty()) {
    engine::Log::Warning("Lobby: practice not started: " + problem);
    SetText(practiceErrorText, Upper(problem));
    return;
  }
  SetText(practiceErrorText, "");
  state_.loadingMap = true;  // the connecting message shows; an error ends in the banner
  StopAllRoutines();
  StartRoutine("PracticeRoutine", PracticeRoutine(choice));
}

// The lobby's client leaves whatever region it is in for the practice server, then
// joins (or, before the first bot, creates) the practice room.
engine::Routine ConnectMenu::PracticeRoutine(PracticeChoice choice) {
  net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr) {
    GameSettings::errorText = "Unable to connect to game server, please try again";
    co_return;
  }
  if (client->state() != net::ClientState::Disconnected && client->region() != PracticeServers::kRegion) {
    client->Disconnect();
    while (client->state() != net::ClientState::Disconnected) co_await engine::NextFrame();
  }
  if (client->state() == net::ClientState::Disconnected &&
      !client->ConnectToRegion(PracticeServers::kRegion, LobbyChoices::kNetworkVersion)) {
    GameSettings::errorText = "Unable to connect to the practice server";
    co_return;
  }
  double waited = 0.0;
  while (!client->isConnected()) {
    if (waited > kPracticeConnectSeconds) {
      GameSettings::errorText = "The practice server does not answer";
      co_return;
    }
    waited += engine().time().deltaTime();
    co_await engine::NextFrame();
  }
  // The join writes the room's properties and the player's nickname as any join does.
  JoinCreateRoom(choice.roomName, choice.mapName, choice.maxPlayers(), choice.gameMode, choice.roundSeconds,
                 choice.killLimit, false, false, false, false);
}

void ConnectMenu::StopPractice() {
  PracticeServers* practice = PracticeServers::Of(engine());
  if (practice == nullptr || !practice->running()) return;
  if (net::NetClient* client = net::NetClient::Of(engine());
      client != nullptr && client->region() == PracticeServers::kRegion) {
    client->Disconnect();
  }
  practice->Stop();
}
