// Options panel: in and out through the panel animator.
#include "ui/OptionsSettings.h"

#include "engine/anim/PanelAnimator.h"
#include "match/RoomController.h"

void OptionsSettings::OnButtonOptionsClick() {
  if (!options) return;
  options->SetActive(true);
  engine::PanelAnimator::MoveIn(*options, true);
}

void OptionsSettings::OnButtonOptionsClose() {
  if (options) engine::PanelAnimator::MoveOut(*options, true);
  if (onClosed) onClosed();
  if (rc) rc->ShowScoreboard();
}

void OptionsSettings::Start() {
  SetEnabled(false);
  if (!rc) rc = gameObject().GetComponent<RoomController>();
}

void OptionsSettings::OnDisable() {
  if (options) engine::PanelAnimator::MoveOut(*options, true);
}
