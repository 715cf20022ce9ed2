// Full-screen toggle.
#include "ui/FullScreenButton.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"

void FullScreenButton::OnEnable() { ShowButtons(); }

void FullScreenButton::Update() { ShowButtons(); }

void FullScreenButton::ShowButtons() {
  const bool fullScreen = engine::Screen::Of(engine()).fullScreen();
  for (size_t i = 0; i < fullScreenButtons.size(); ++i) {
    const bool shown = (i == 1) == fullScreen;
    if (fullScreenButtons[i] && fullScreenButtons[i]->activeSelf() != shown) fullScreenButtons[i]->SetActive(shown);
  }
}

void FullScreenButton::OnFullScreenButtonClick() {
  engine::Screen& screen = engine::Screen::Of(engine());
  screen.SetFullScreen(!screen.fullScreen());
}
