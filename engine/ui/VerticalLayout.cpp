// VerticalLayout: one pass over the children.
#include "engine/ui/VerticalLayout.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Collects the active rows first, then sums their heights for the optional fit, then places each
// against the top edge, keeping its height.
void VerticalLayout::Arrange() {
  RectTransform& self = RectTransform::Of(gameObject());
  std::vector<RectTransform*> rows;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    if (object.activeSelf() && !object.isDestroyed()) rows.push_back(&RectTransform::Of(object));
  }
  float content = paddingTop + paddingBottom;
  for (const RectTransform* row : rows) content += row->size().y;
  // Gaps lie between rows only; with no rows the unsigned size() - 1 would wrap.
  if (!rows.empty()) content += spacing * static_cast<float>(rows.size() - 1);
  if (fitHeight) self.SetSize({self.size().x, content});

  float fromTop = paddingTop;
  for (RectTransform* row : rows) {
    const float height = row->size().y;
    if (expandChildWidth) {
      row->SetAnchors({0, 1}, {1, 1});
      row->SetPivot({0.5f, 1});
      row->SetSizeDelta({-(paddingLeft + paddingRight), height});
      // The pivot is centred, so uneven paddings shift the row by half their difference: left 20,
      // right 10 in a width of 200 gives width 170 centred at 105, spanning 20 to 190.
      row->SetAnchoredPosition({(paddingLeft - paddingRight) * 0.5f, -fromTop});
    } else {
      const float width = row->size().x;
      row->SetAnchors({0, 1}, {0, 1});
      row->SetPivot({0, 1});
      row->SetSizeDelta({width, height});
      row->SetAnchoredPosition({paddingLeft, -fromTop});
    }
    fromTop += height + spacing;
  }
}

}  // namespace engine
