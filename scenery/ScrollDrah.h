// ScrollDrah: a scroll view whose content cannot be dragged; the wheel and the
// code that scrolls it still do.
#pragma once

#include "engine/ui/ScrollView.h"

class ScrollDrah : public engine::ScrollView {
 public:
  void OnBeginDrag(const engine::PointerEventData&) override {}
  void OnDrag(const engine::PointerEventData&) override {}
  void OnEndDrag(const engine::PointerEventData&) override {}
};
