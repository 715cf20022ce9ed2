// Escape in the lobby: the window on top backs out through its own button.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "lobby/ConnectMenu.h"

namespace {

// The first shown object of that name at any depth under root.
engine::Transform* FindShown(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (child->gameObject().name == name) return child;
    if (engine::Transform* found = FindShown(*child, name)) return found;
  }
  return nullptr;
}

// Presses the named button under the window when both are shown; true when pressed.
bool PressIn(const ConnectMenu::ObjectRef& window, std::string_view button) {
  if (!window || !window->activeInHierarchy()) return false;
  engine::Transform* found = FindShown(window->transform(), button);
  if (found == nullptr || !found->gameObject().activeInHierarchy()) return false;
  auto* pressed = found->gameObject().GetComponent<engine::Button>();
  if (pressed == nullptr || !pressed->IsInteractable()) return false;
  pressed->onClick.Invoke();
  return true;
}

}  // namespace

void ConnectMenu::BackOut() {
  // Top first: a window opened from another is closed before the one below it.
  if (PressIn(settingsWindow, "KeysBack")) return;
  if (PressIn(settingsWindow, "SettingsBack")) return;
  // The options panel slides out but stays active: the window says whether it is up.
  if (currentWindow == CurrentWindow::Options) {
    if (PressIn(options, "QuitNo") || PressIn(options, "DeleteNo")) return;
    if (PressIn(options, "OptionsClose")) return;
  }
  if (PressIn(dailyBonusesMenu, "DailyClose")) return;
  if (PressIn(leaderShop, "ShopClose")) return;
  if (PressIn(createNewRoom, "CreateBackButton")) return;
  if (PressIn(practiceWindow, "PracticeBack")) return;
  if (charSelection && charSelection->activeInHierarchy()) {
    charSelection->SetActive(false);
    return;
  }
  if (PressIn(roomSelection, "BackButton")) return;
  PressIn(regionScreen, "RegionBack");
}
