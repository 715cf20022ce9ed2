// Scoreboard: showing and hiding, the per-frame texts and buttons, the rows.
#include "ui/Scoreboard.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "net/client/NetPlayer.h"
#include "net/client/NetRoom.h"
#include "profile/GameController.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/MatchKeys.h"
#include "rules/Politicians.h"
#include "rules/ScoreboardRules.h"
#include "ui/ScoreboardWidgets.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void SetUsable(const engine::Handle<engine::Button>& button, bool usable) {
  if (button) button->SetInteractable(usable);
}

}  // namespace

void Scoreboard::Start() {
  // The match controller's flag drives the enabled state (MatchMenus) from its first frame on.
  SetEnabled(false);
  if (!rc) rc = gameObject().GetComponent<RoomController>();
}

bool Scoreboard::InRoom() const {
  const net::NetClient* client = rc ? rc->client() : nullptr;
  return client != nullptr && client->inRoom();
}

bool Scoreboard::OfferReady() const { return GameController::Instance().IsRewardLoaded(); }

void Scoreboard::OnEnable() {
  LockCheck(true);
  if (!InRoom()) return;
  ShowLayout();
  // The buttons' states hold from the first shown frame on, before any press can reach them.
  Refresh();
}

void Scoreboard::ShowLayout() {
  const bool teams = rc->IsTeamMode();
  gameMode = teams ? 1 : 0;
  if (teams) {
    Show(TDMWindow, true);
    Show(OfferButtonTDM, OfferReady());
    InvokeRepeating("MakeAList2Teams", 0.1f, 1.0f, [this] { MakeAList2Teams(); });
  } else {
    InvokeRepeating("MakeAList", 0.1f, 1.0f, [this] { MakeAList(); });
    Show(FFAWindow, true);
    Show(OfferButtonFFA, OfferReady());
  }
}

void Scoreboard::HideLayout() {
  CancelInvoke("MakeAList");
  CancelInvoke("MakeAList2Teams");
  Show(OfferButtonTDM, false);
  Show(OfferButtonFFA, false);
  Show(TDMWindow, false);
  Show(FFAWindow, false);
}

void Scoreboard::OnDisable() {
  HideLayout();
  Show(OfferMenu, false);
  Show(selectCharacterWindow, false);
  Show(cameraTouse, false);
  Show(mainCanvas, true);
}

std::string Scoreboard::PoliticianName() const {
  const int politician = GameController::Instance().politicianNr;
  if (!rc || politician < 0 || politician >= static_cast<int>(rc->playerPrefabOptions.size())) return "";
  const std::string& templateName = rc->playerPrefabOptions[static_cast<size_t>(politician)];
  for (const Politician& known : kPoliticians) {
    if (known.templateName == templateName) return std::string(known.name);
  }
  return templateName;
}

void Scoreboard::Update() { Refresh(); }

void Scoreboard::Refresh() {
  if (!InRoom()) return;
  const RoomController& r = *rc;
  const net::NetRoom& room = *r.client()->currentRoom();
  const std::string restriction =
      ScoreboardRules::RestrictionText(r.isRpgOnly, r.isSniperOnly, r.isPistolOnly, r.isArms);
  const std::string summary =
      ScoreboardRules::RoomSummary(room.name(), room.playerCount(), room.maxPlayers(), r.currentGameMode, restriction);
  const std::string politician = ScoreboardRules::Upper(PoliticianName());
  const net::NetPlayer* local = r.client()->localPlayer();
  const int localTeam = local != nullptr ? local->customProperties().GetInt(keys::kTeam).value_or(0) : 0;
  if (gameMode == 1) {
    const int a = static_cast<int>(r.roster().teamAPlayers.size());
    const int b = static_cast<int>(r.roster().teamBPlayers.size());
    SetUsable(teamAButton, ScoreboardRules::CanJoinTeam(1, localTeam, r.round().currentRespawnTime, a, b));
    SetUsable(teamBButton, ScoreboardRules::CanJoinTeam(2, localTeam, r.round().currentRespawnTime, a, b));
    SetUsable(specTatorButton, ScoreboardRules::CanSpectate(localTeam, r.round().currentRespawnTime));
    SetText(TDMTeamA, ScoreboardRules::TeamHeader(GameSettings::teamAName, r.round().teamAScore, r.isArms));
    SetText(TDMTeamB, ScoreboardRules::TeamHeader(GameSettings::teamBName, r.round().teamBScore, r.isArms));
    Show(firstKillTeamArmMessage, r.isArms);
    SetText(TDMroomInfo, summary);
    SetText(TDMPolName, politician);
  } else {
    SetUsable(joinButton, ScoreboardRules::CanJoinFight(localTeam, r.round().currentRespawnTime));
    SetUsable(specTatorButton2, ScoreboardRules::CanSpectate(localTeam, r.round().currentRespawnTime));
    SetText(FFAPolName, politician);
    SetText(FFAroomInfo, summary);
    SetText(FFATeam, ScoreboardRules::FreeForAllGoal(r.round().currentKillLimit, r.isArms));
  }
  SetText(PolNameMain, politician);
}

namespace {

void ClearRows(engine::GameObject& container) {
  const std::vector<engine::Transform*> rows = container.transform().children();
  for (engine::Transform* child : rows) {
    if (child->gameObject().isDestroyed()) continue;
    // Hidden at once: the destruction happens at the end of the frame.
    child->gameObject().SetActive(false);
    container.engine().Destroy(&child->gameObject());
  }
}

void FillRows(engine::GameObject& container, const std::vector<net::NetPlayer*>& members, float rowHeight) {
  ClearRows(container);
  float y = 0.0f;
  for (const net::NetPlayer* member : members) {
    const net::PropertyTable& props = member->customProperties();
    ScoreRowTexts texts;
    texts.dead = ScoreboardRules::DeadMark(props.GetInt(keys::kPlayerHP));
    texts.name = member->nickname();
    texts.kills = std::to_string(props.GetInt(keys::kKills).value_or(0));
    texts.deaths = std::to_string(props.GetInt(keys::kDeaths).value_or(0));
    texts.ping = ScoreboardRules::PingText(props.GetInt(keys::kPing).value_or(0));
    engine::GameObject& row = BuildScoreRow(container.engine(), container.transform(), texts);
    engine::RectTransform::Of(row).SetAnchoredPosition({0.0f, -y});
    y += rowHeight;
  }
}

}  // namespace

void Scoreboard::MakeAList() {
  if (!rc) return;
  if (scrollParent3) FillRows(*scrollParent3, rc->roster().teamAPlayers, rowHeight);
}

void Scoreboard::MakeAList2Teams() {
  if (!rc) return;
  if (scrollParent1) FillRows(*scrollParent1, rc->roster().teamAPlayers, rowHeight);
  if (scrollParent2) FillRows(*scrollParent2, rc->roster().teamBPlayers, rowHeight);
}
