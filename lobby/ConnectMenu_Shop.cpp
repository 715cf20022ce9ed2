// The leader shop's pages and the politician choice.
#include <algorithm>

#include "engine/core/Random.h"
#include "lobby/ConnectMenu.h"
#include "profile/GameController.h"
#include "rules/LobbyRules.h"

namespace {
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

// The shop is wider than the first screen's column: on a wide screen the column's
// buttons would peek out beside it, half under its own.
void ConnectMenu::OnShopButtonClick() {
  if (playFirstScreen) playFirstScreen->SetActive(false);
  if (leaderShop) leaderShop->SetActive(true);
  SetText(leadershopPointsText, std::to_string(GameController::Instance().leaderPoints));
  LeaderShopNavigation(0);
}

void ConnectMenu::OnShopClose() {
  if (leaderShop) leaderShop->SetActive(false);
  if (playFirstScreen) playFirstScreen->SetActive(true);
}

void ConnectMenu::LeaderShopNavigation(int which) {
  const int pages = static_cast<int>(leaderShopPages.size());
  state_.currentLeaderShopPage = LobbyRules::Wrap(state_.currentLeaderShopPage + which, pages);
  for (const ObjectRef& page : leaderShopPages) {
    if (page) page->SetActive(false);
  }
  if (pages > 0 && leaderShopPages[static_cast<size_t>(state_.currentLeaderShopPage)]) {
    leaderShopPages[static_cast<size_t>(state_.currentLeaderShopPage)]->SetActive(true);
  }
  SetText(leaderShopInfoText, std::to_string(state_.currentLeaderShopPage + 1) + "/" + std::to_string(pages));
}

void ConnectMenu::PreparePoliticians() {
  GameController& profile = GameController::Instance();
  state_.availableChar =
      LobbyRules::AvailablePoliticians(static_cast<int>(previewPoliticians.size()), profile.isCharUnlocked);
  if (state_.availableChar.empty()) return;
  if (profile.politicianNr == -1) {
    profile.politicianNr = state_.availableChar[static_cast<size_t>(
        engine::Random::Global().Range(0, static_cast<int>(state_.availableChar.size())))];
    if (charSelection) charSelection->SetActive(true);
  } else if (charSelection) {
    charSelection->SetActive(false);
  }
  const auto found = std::find(state_.availableChar.begin(), state_.availableChar.end(), profile.politicianNr);
  if (found != state_.availableChar.end())
    profile.politicianNrSelect = static_cast<int>(found - state_.availableChar.begin());
  SetPolitician();
}

void ConnectMenu::SetPolitician() {
  GameController& profile = GameController::Instance();
  for (const ObjectRef& preview : previewPoliticians) {
    if (preview) preview->SetActive(false);
  }
  if (chooseCharButton) chooseCharButton->SetActive(true);
  if (state_.availableChar.empty()) return;
  profile.politicianNrSelect =
      LobbyRules::Clamp(profile.politicianNrSelect, static_cast<int>(state_.availableChar.size()));
  profile.politicianNr = state_.availableChar[static_cast<size_t>(profile.politicianNrSelect)];
  const ObjectRef& preview = previewPoliticians[static_cast<size_t>(profile.politicianNr)];
  if (!preview) return;
  preview->SetActive(true);
  SetText(politicianName, preview->name);
}

void ConnectMenu::OnPolNextClick() { StepPolitician(+1); }

void ConnectMenu::OnPolBackClick() { StepPolitician(-1); }

void ConnectMenu::StepPolitician(int step) {
  GameController& profile = GameController::Instance();
  const int current = profile.politicianNr;
  if (current >= 0 && current < static_cast<int>(previewPoliticians.size()) &&
      previewPoliticians[static_cast<size_t>(current)]) {
    previewPoliticians[static_cast<size_t>(current)]->SetActive(false);
  }
  profile.politicianNrSelect =
      LobbyRules::Wrap(profile.politicianNrSelect + step, static_cast<int>(state_.availableChar.size()));
  SetPolitician();
}

void ConnectMenu::OnChooseCharClick() {
  if (charSelection) charSelection->SetActive(false);
}
