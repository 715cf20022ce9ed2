// Headless player: lobby steps, then watching the match.
#include "MatchBot.h"

#include <cmath>
#include <cstdio>

#include "ClientOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "lobby/MatchSceneWiring.h"
#include "match/MatchKeys.h"
#include "match/MatchTemplates.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"

namespace {
constexpr const char* kAppVersion = "vantorqV1m";

std::string Where(const engine::Vector3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}
}  // namespace

void MatchBot::Awake() {
  client_ = net::NetClient::Of(engine());
  if (client_ != nullptr) client_->AddCallbackTarget(this);
  engine().DontDestroyOnLoad(&gameObject());
  engine().scenes().AddLoadedListener(this, [this](const engine::SceneInfo& scene) {
    if (scene.buildIndex <= 0) return;
    rc_ = WireMatchScene(engine(), kMatchControllerTemplate, kBuySpotTemplate);
    if (!rc_) Fail("the map scene " + scene.name + " could not be wired");
  });
}

void MatchBot::OnDestroy() {
  if (client_ != nullptr) client_->RemoveCallbackTarget(this);
}

void MatchBot::Start() {
  if (client_ == nullptr || !client_->ConnectToRegion("local", kAppVersion)) {
    Fail("cannot reach the room server at " + serverAddress + " (the address does not resolve)");
  }
}

void MatchBot::OnConnectedToMaster() {
  Print("connected; joining room " + roomName);
  client_->JoinOrCreateRoom(roomName, settings.ToRoomOptions());
}

void MatchBot::OnJoinedRoom() {
  // No room message is handled until the match controller exists: it resumes the queue.
  client_->SetMessageQueueRunning(false);
  const std::string map =
      client_->currentRoom()->customProperties().GetString(keys::kMapName).value_or(settings.mapName);
  Print("joined room " + roomName + " as actor " + std::to_string(client_->localPlayer()->actorNumber()) +
        "; loading " + map);
  if (!engine().scenes().LoadScene(map)) Fail("unknown map " + map);
}

void MatchBot::OnConnectionFailed(const std::string& reason) {
  // The client library says "does not answer" or "timed out" when nothing came
  // back; any other reason is the refusal the server sent.
  const bool noAnswer =
      reason.find("does not answer") != std::string::npos || reason.find("timed out") != std::string::npos;
  if (noAnswer) {
    Fail("no room server answers at " + serverAddress + "; start one with: " + kServerCommandHint);
  } else {
    Fail("the room server at " + serverAddress + " refused the connection: " + reason);
  }
}

void MatchBot::OnDisconnected(const std::string& reason) { Fail("disconnected: " + reason); }
void MatchBot::OnCreateRoomFailed(int code, const std::string& message) {
  Fail("Unable to create: " + message + " (" + std::to_string(code) + ")");
}
void MatchBot::OnJoinRoomFailed(int code, const std::string& message) {
  Fail("Unable join new room: " + message + " (" + std::to_string(code) + ")");
}

void MatchBot::Update() {
  if (!rc_ || !rc_->doneSetup) return;
  if (!teamChosen_) ChooseTeam();
  ReportMatch();
}

void MatchBot::ChooseTeam() {
  teamChosen_ = true;
  const int actor = client_->localPlayer() != nullptr ? client_->localPlayer()->actorNumber() : 1;
  const int team = spectate ? 0 : !rc_->IsTeamMode() ? 1 : (actor % 2 == 1 ? 1 : 2);
  // Any politician but the locked one (index 1).
  const int politicians[] = {0, 2, 3};
  const int politician = politicians[engine::Random::Global().Range(0, 3)];
  GameController::Instance().politicianNr = politician;
  Print("chooses team " + std::to_string(team) + " as politician " + std::to_string(politician));
  rc_->PrepareRespawn(team, true, spectate ? -1 : politician);
}

void MatchBot::ReportMatch() {
  const RoomController& rc = *rc_;
  for (; feedSeen_ < rc.actionReportsPosted; ++feedSeen_) {
    const int back = rc.actionReportsPosted - feedSeen_;
    if (back > static_cast<int>(rc.actionReports.size())) continue;  // already expired
    const ActionReport& line = rc.actionReports[rc.actionReports.size() - static_cast<size_t>(back)];
    Print("feed: " + line.leftText + line.middleText + (line.rightText.empty() ? "" : " " + line.rightText));
  }
  const int status = ToWire(rc.currentGameStatus);
  if (status != lastStatus_) {
    const std::string winner = rc.winningPlayer != nullptr ? rc.winningPlayer->nickname() : "none";
    Print("status " + std::to_string(lastStatus_) + " -> " + std::to_string(status) + " (team scores " +
          std::to_string(rc.teamAScore) + ":" + std::to_string(rc.teamBScore) + ", winner " + winner + ")");
    lastStatus_ = status;
    lastClockSecond_ = -1;  // the clock catches up with the new phase at the next physics step
    return;
  }
  const int second = static_cast<int>(std::ceil(rc.currentRoundTime));
  if (lastClockSecond_ >= 0 && second != lastClockSecond_ && second % 5 == 0) {
    Print(rc.currentGameStatus == RoundStatus::Running ? "clock " + rc.roundTimeString
                                                       : "next round in " + std::to_string(second) + " s");
  }
  lastClockSecond_ = second;
  const bool hasSoldier = static_cast<bool>(rc.ourPlayer);
  if (hasSoldier && !hadSoldier_) {
    Print("spawned at " + Where(rc.ourPlayer->transform().position()));
  }
  hadSoldier_ = hasSoldier;
  if (rc.otherPlayers.size() != soldiersSeen_) {
    soldiersSeen_ = rc.otherPlayers.size();
    std::string seen;
    for (const auto& soldier : rc.otherPlayers) {
      if (soldier) seen += " " + Where(soldier->transform().position());
    }
    Print("sees " + std::to_string(soldiersSeen_) + " other soldier(s):" + seen);
  }
}

void MatchBot::Print(const std::string& line) const {
  const std::string name = client_ != nullptr ? client_->nickname() : "?";
  std::printf("[%s] %s\n", name.c_str(), line.c_str());
  std::fflush(stdout);
}

void MatchBot::Fail(const std::string& line) {
  Print(line);
  engine::Log::Error("vantorq: " + line);
  exitCode = 1;
  engine().RequestStop();
}
