// The name labels' stacking.
#include "ui/NameLabelStacking.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "rules/LabelStacking.h"

void NameLabelStacking::LateUpdate() {
  const RoomController* rc = gameObject().GetComponent<RoomController>();
  if (rc == nullptr) return;
  const engine::Screen& screen = engine::Screen::Of(engine());
  const float width = static_cast<float>(screen.width()), height = static_cast<float>(screen.height());
  std::vector<engine::RectTransform*> labels;
  std::vector<float> unitsPerPixel;
  std::vector<LabelStacking::Box> boxes;
  for (engine::GameObject* soldier : rc->remoteSoldiers()) {
    const PlayerNetwork* network = soldier != nullptr ? soldier->GetComponent<PlayerNetwork>() : nullptr;
    if (network == nullptr || !network->nameLabelTransform || !network->nameLabelTransform->activeInHierarchy() ||
        network->labelBehindWall)
      continue;
    engine::RectTransform& rect = engine::RectTransform::Of(*network->nameLabelTransform);
    const engine::Vector2 at = rect.anchorMin();
    if (at.x < 0.0f || at.y < 0.0f) continue;  // off screen
    const engine::Rect shown = rect.screenRect();
    labels.push_back(&rect);
    unitsPerPixel.push_back(shown.height > 0.0f ? rect.rect().height / shown.height : 1.0f);
    // The label's own nickname line and the politician under it.
    boxes.push_back({at.x * width, at.y * height, shown.width * 0.6f, shown.height * 0.7f, network->offset});
  }
  const std::vector<float> lifts = LabelStacking::Lifts(boxes);
  // Screen pixels back to the label canvas's units.
  for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetAnchoredPosition({0.0f, lifts[i] * unitsPerPixel[i]});
}
