// UiSystem: hierarchy walks in drawing order, pointer routing, draw list.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The nearest enabled component implementing H, from an object up to its root.
template <class H>
Component* FindHandler(const GameObject* object) {
  for (const Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      if (component->isDestroyed() || !component->isActiveAndEnabled()) continue;
      if (dynamic_cast<H*>(component.get()) != nullptr) return component.get();
    }
  }
  return nullptr;
}

template <class H>
H* As(const Handle<Component>& handle) {
  return dynamic_cast<H*>(handle.Get());
}

void SyncTree(const Transform& t) {
  if (auto* rt = t.gameObject().GetComponent<RectTransform>()) rt->Sync();
  if (auto* layout = t.gameObject().GetComponent<VerticalLayout>(); layout != nullptr && layout->isActiveAndEnabled()) {
    layout->Arrange();
  }
  for (const Transform* child : t.children()) SyncTree(*child);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddStageHook(FrameStage::NetworkDispatch, [this] { ProcessPointers(); });
}

UiSystem::~UiSystem() { engine_.RemoveStageHook(hookId_); }

UiSystem& UiSystem::Of(Engine& engine) {
  if (UiSystem* ui = engine.FindSubsystem<UiSystem>()) return *ui;
  return engine.AddSubsystem<UiSystem>(engine);
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> sorted = canvases_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return sorted;
}

void UiSystem::UpdateLayout() {
  for (Canvas* canvas : canvases_) {
    if (!canvas->isRootCanvas()) continue;
    canvas->UpdateRoot();
    SyncTree(canvas->transform());
  }
}

template <class Visit>
void UiSystem::WalkObject(const GameObject& object, const Canvas& canvas, const Rect* clip, Visit& visit) const {
  if (!object.activeInHierarchy()) return;
  std::optional<Rect> own;
  if (const auto* view = object.GetComponent<ScrollView>(); view != nullptr && view->enabled()) {
    own = view->viewportScreenRect();
  } else if (const auto* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->enabled()) {
    own = RectTransform::Of(const_cast<GameObject&>(object)).screenRect();
  }
  Rect combined;
  if (own) {
    combined = clip != nullptr ? Intersect(*clip, *own) : *own;
    clip = &combined;
  }
  // Collected first: a graphic may add its rect transform to the object while visited.
  std::vector<Graphic*> graphics;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic != nullptr && graphic->enabled() && !graphic->isDestroyed()) graphics.push_back(graphic);
  }
  for (Graphic* graphic : graphics) visit(*graphic, canvas, clip);
  for (const Transform* child : object.transform().children()) WalkObject(child->gameObject(), canvas, clip, visit);
}

template <class Visit>
void UiSystem::Walk(Visit&& visit) const {
  // A canvas under another one is drawn as part of its root canvas's tree.
  for (const Canvas* canvas : canvases()) {
    if (canvas->isRootCanvas()) WalkObject(canvas->gameObject(), *canvas, nullptr, visit);
  }
}

Graphic* UiSystem::Raycast(Vector2 point) const {
  Graphic* top = nullptr;
  // Later graphics draw on top, so the last hit in drawing order wins.
  Walk([&](Graphic& graphic, const Canvas&, const Rect* clip) {
    if (!graphic.raycastTarget) return;
    if (clip != nullptr &&
        !(point.x >= clip->x && point.x <= clip->xMax() && point.y >= clip->y && point.y <= clip->yMax()))
      return;
    if (graphic.HitTest(point)) top = &graphic;
  });
  return top;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
  UpdateLayout();
  Walk([&](Graphic& graphic, const Canvas& canvas, const Rect* clip) { graphic.Populate(list, {&canvas, clip}); });
}

// Pointer routing ---------------------------------------------------------------

void UiSystem::ProcessPointers() {
  UpdateLayout();
  const std::vector<Touch> touches = Input::Of(engine_).touches();
  for (const Touch& touch : touches) {
    switch (touch.phase) {
      case TouchPhase::Began: Press(touch); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(touch); break;
      case TouchPhase::Ended: Release(touch, true); break;
      case TouchPhase::Canceled: Release(touch, false); break;
    }
  }
  std::erase_if(pointers_, [&](const auto& entry) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
  });
  Scroll();
}

PointerEventData UiSystem::EventFor(const Touch& touch, const Pointer& pointer) const {
  return {touch.fingerId, touch.position, touch.position - pointer.lastPosition, pointer.pressPosition, Vector2(0.0f)};
}

void UiSystem::Press(const Touch& touch) {
  const Graphic* hit = Raycast(touch.position);
  const GameObject* object = hit != nullptr ? &hit->gameObject() : nullptr;
  Pointer pointer;
  pointer.pressPosition = pointer.lastPosition = touch.position;
  Component* down = FindHandler<PointerDownHandler>(object);
  Component* click = FindHandler<PointerClickHandler>(object);
  pointer.press = Handle<Component>(down != nullptr ? down : click);
  pointer.click = Handle<Component>(click);
  pointer.drag = Handle<Component>(FindHandler<DragHandler>(object));
  // A press moves the focus: to the pressed widget, or away from every widget.
  SetSelected(dynamic_cast<Selectable*>(pointer.press.Get()));
  pointers_[touch.fingerId] = pointer;
  if (auto* handler = As<PointerDownHandler>(pointer.press)) handler->OnPointerDown(EventFor(touch, pointer));
}

void UiSystem::Move(const Touch& touch) {
  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) return;
  Pointer& pointer = it->second;
  const PointerEventData event = EventFor(touch, pointer);
  pointer.lastPosition = touch.position;
  if (!pointer.dragging && pointer.drag &&
      math::Magnitude(touch.position - pointer.pressPosition) >= kDragThresholdPixels) {
    pointer.dragging = true;
    if (auto* handler = As<DragHandler>(pointer.drag)) handler->OnBeginDrag(event);
    if (pointer.press.Get() != pointer.drag.Get()) {
      // Dragging takes the pointer from the pressed widget: no click.
      if (auto* up = As<PointerUpHandler>(pointer.press)) up->OnPointerUp(event);
      pointer.press.Reset();
      pointer.eligibleForClick = false;
    }
  }
  if (pointer.dragging && event.delta != Vector2(0.0f)) {
    if (auto* handler = As<DragHandler>(pointer.drag)) handler->OnDrag(event);
  }
}

void UiSystem::Release(const Touch& touch, bool ended) {
  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) return;
  const Pointer pointer = it->second;
  pointers_.erase(it);
  const PointerEventData event = EventFor(touch, pointer);
  if (auto* up = As<PointerUpHandler>(pointer.press)) up->OnPointerUp(event);
  if (ended && pointer.eligibleForClick && pointer.click) {
    const Graphic* hit = Raycast(touch.position);
    Component* releasedOn = FindHandler<PointerClickHandler>(hit != nullptr ? &hit->gameObject() : nullptr);
    if (releasedOn == pointer.click.Get()) {
      if (auto* click = As<PointerClickHandler>(pointer.click)) click->OnPointerClick(event);
    }
  }
  if (pointer.dragging) {
    if (auto* handler = As<DragHandler>(pointer.drag)) handler->OnEndDrag(event);
  }
}

void UiSystem::Scroll() {
  const Input& input = Input::Of(engine_);
  const Vector2 delta = input.mouseScrollDelta();
  if (delta == Vector2(0.0f)) return;
  const Graphic* hit = Raycast(input.mousePosition());
  Component* target = FindHandler<ScrollHandler>(hit != nullptr ? &hit->gameObject() : nullptr);
  if (auto* handler = dynamic_cast<ScrollHandler*>(target)) {
    handler->OnScroll({0, input.mousePosition(), Vector2(0.0f), input.mousePosition(), delta});
  }
}

}  // namespace engine
