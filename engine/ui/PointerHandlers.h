// Pointer handler interfaces. A component that implements one receives that
// event when the top-most graphic under the pointer is on its object or below it;
// the nearest such component up the hierarchy receives it, and the event goes no
// further. Components that are disabled or inactive receive nothing.
//
// A click is a press and a release on the same handler without a drag between
// them; a drag starts once the pointer has moved kDragThresholdPixels from where
// it went down, and then the pressed handler (if it is not the dragged one) gets
// its pointer-up and no click.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

inline constexpr float kDragThresholdPixels = 10.0f;

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
  virtual void OnDrag(const PointerEventData& event) = 0;
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& event) = 0;
};

}  // namespace engine
