// The roster: members by team, ranked by kills, the spectator names, and the
// ping republished every 3.5 seconds.
#include <algorithm>

#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "profile/GameController.h"
#include "rules/GameSettings.h"
#include "rules/KillFeed.h"
#include "rules/MatchKeys.h"

int RoomController::SortPlayers(const net::NetPlayer& a, const net::NetPlayer& b) {
  return b.customProperties().GetInt(keys::kKills).value_or(0) - a.customProperties().GetInt(keys::kKills).value_or(0);
}

void RoomController::RefreshPlayerList() {
  ++roster_.version;
  roster_.teamAPlayers.clear();
  roster_.teamBPlayers.clear();
  roster_.spectatorNames.clear();
  if (client() == nullptr) return;
  for (net::NetPlayer* member : client()->playerList()) {
    const std::optional<int32_t> team = member->customProperties().GetInt(keys::kTeam);
    if (team == 1) {
      roster_.teamAPlayers.push_back(member);
    } else if (team == 2) {
      roster_.teamBPlayers.push_back(member);
    } else {
      if (!roster_.spectatorNames.empty()) roster_.spectatorNames += ", ";
      roster_.spectatorNames += member->nickname();
    }
  }
  // Equal kills keep the service's order.
  const auto byKills = [](const net::NetPlayer* a, const net::NetPlayer* b) { return SortPlayers(*a, *b) < 0; };
  std::stable_sort(roster_.teamAPlayers.begin(), roster_.teamAPlayers.end(), byKills);
  std::stable_sort(roster_.teamBPlayers.begin(), roster_.teamBPlayers.end(), byKills);
  if (net::NetPlayer* local = LocalPlayer()) {
    if (const auto team = local->customProperties().GetInt(keys::kTeam)) {
      ourTeam = *team;
      GameSettings::ourTeam = *team;
    }
  }
}

void RoomController::RefreshPing() {
  if (client() == nullptr) return;
  myPing_ = client()->GetPing();
  const GameController& profile = GameController::Instance();
  if (net::NetPlayer* local = LocalPlayer()) {
    // The player id goes with the republish, so a sign-in that completes during
    // the match is published within one period.
    local->SetCustomProperties({{keys::kPing, myPing_},
                                {keys::kPolitic, profile.politicianNr},
                                {keys::kTitleNr, profile.titleNr},
                                {keys::kPlayerId, profile.ServicesPlayerId()}});
  }
}

void RoomController::OnPlayerPropertiesChanged(net::NetPlayer& /*player*/, const net::PropertyTable& /*changed*/) {
  RefreshPlayerList();
  if (net::NetPlayer* local = LocalPlayer()) {
    if (const auto hp = local->customProperties().GetInt(keys::kPlayerHP)) hud_.currentHP = *hp;
  }
  CheckWins();
}

void RoomController::OnPlayerEnteredRoom(net::NetPlayer& player) {
  PostActivityRemote("", KillFeed::JoinedRoomText(player.nickname()), "", 0, 0);
}

void RoomController::OnPlayerLeftRoom(net::NetPlayer& player) {
  RefreshPlayerList();
  PostActivityRemote("", KillFeed::LeftRoomText(player.nickname()), "", 0, 0);
}
