// Stacks the other soldiers' name labels each frame after they have been placed
// over the heads, so that none overlap (LabelStacking): the nearest stays, the
// farther ones move up. Lives on the match controller's object; frame thread.
#pragma once

#include "engine/core/Component.h"

class NameLabelStacking : public engine::Component {
 public:
  void LateUpdate() override;
};
