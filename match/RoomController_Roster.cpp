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
  ++rosterVersion;
  teamAPlayers.clear();
  teamBPlayers.clear();
  spectatorNames.clear();
  if (client() == nullptr) return;
  for (net::NetPlayer* member : client()->playerList()) {
    const std::optional<int32_t> team = member->customProperties().GetInt(keys::kTeam);
    if (team == 1) {
      teamAPlayers.push_back(member);
    } else if (team == 2) {
      teamBPlayers.push_back(member);
    } else {
      if (!spectatorNames.empty()) spectatorNames += ", ";
      spectatorNames += member->nickname();
    }
  }
  // Equal kills keep the service's order.
  const auto byKills = [](const net::NetPlayer* a, const net::NetPlayer* b) { return SortPlayers(*a, *b) < 0; };
  std::stable_sort(teamAPlayers.begin(), teamAPlayers.end(), byKills);
  std::stable_sort(teamBPlayers.begin(), teamBPlayers.end(), byKills);
  if (net::NetPlayer* local = LocalPlayer()) {
    if (const auto team = local->customProperties().GetInt(keys::kTeam)) {
      ourTeam = *team;
      GameSettings::ourTeam = *team;
    }
  }
}

void RoomController::RefreshPing() {
  if (client() == nullptr) return;
  myPing = client()->GetPing();
  const GameController& profile = GameController::Instance();
  if (net::NetPlayer* local = LocalPlayer()) {
    local->SetCustomProperties(
        {{keys::kPing, myPing}, {keys::kPolitic, profile.politicianNr}, {keys::kTitleNr, profile.titleNr}});
  }
}

void RoomController::OnPlayerPropertiesChanged(net::NetPlayer& /*player*/, const net::PropertyTable& /*changed*/) {
  RefreshPlayerList();
  if (net::NetPlayer* local = LocalPlayer()) {
    if (const auto hp = local->customProperties().GetInt(keys::kPlayerHP)) currentHP = *hp;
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
