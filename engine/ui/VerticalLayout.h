// VerticalLayout: stacks the active children of its object from the top down, in
// hierarchy order, each as tall as its own height, with padding and spacing; the
// list rows of scoreboards and room browsers. The interface arranges it every
// frame, so rows added or destroyed close up by themselves.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class VerticalLayout : public Component {
 public:
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  // Children span the width between the paddings; otherwise they keep their width at the left.
  bool expandChildWidth = true;
  // The object's own height becomes that of its content (for a scroll view's content).
  bool fitHeight = false;

  void Arrange();
};

}  // namespace engine
