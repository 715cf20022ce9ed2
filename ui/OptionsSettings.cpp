// Options panel: in and out through the panel animator.
#include "ui/OptionsSettings.h"

#include "engine/anim/PanelAnimator.h"
#include "match/RoomController.h"
#include "ui/OptionsSettingsRows.h"

void OptionsSettings::OnButtonOptionsClick() {
  if (!options) return;
  options->SetActive(true);
  engine::PanelAnimator::MoveIn(*options, true);
}

void OptionsSettings::OnButtonOptionsClose() {
  if (settings) settings->Close();
  if (options) engine::PanelAnimator::MoveOut(*options, true);
  if (onClosed) onClosed();
  if (rc) rc->ShowScoreboard();
}

void OptionsSettings::Start() {
  SetEnabled(false);
  if (!rc) rc = gameObject().GetComponent<RoomController>();
}

void OptionsSettings::OnDisable() {
  if (settings) settings->Close();
  if (options) engine::PanelAnimator::MoveOut(*options, true);
}
