// UiSystem: the interfaces of an engine: its canvases, their layout, pointer
// routing and the frame's draw list.
//
// Every frame, before Update, the pointers (Input's touches, the mouse acting as
// one, and the wheel) are routed to the widgets: each press goes to the top-most
// graphic under it that catches pointers, and from there to the nearest handler up
// the hierarchy (PointerHandlers.h). The same happens headless, so tests press
// buttons by feeding touches. The renderer asks for the draw list after LateUpdate.
//
// One instance per engine, an engine subsystem (UiSystem::Of); frame thread only.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Engine;
class Canvas;
class Component;
class GameObject;
class Graphic;
struct Touch;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Of(Engine& engine);

  // Canvases in drawing order (sortingOrder, then order of enabling).
  std::vector<Canvas*> canvases() const;
  void Add(Canvas* canvas) { canvases_.push_back(canvas); }
  void Remove(Canvas* canvas) { std::erase(canvases_, canvas); }

  // Puts the canvases over the screen and keeps anchored positions (RectTransform::Sync).
  void UpdateLayout();
  // The top-most graphic that catches pointers at a screen point, or none.
  Graphic* Raycast(Vector2 screenPoint) const;
  bool IsPointerOverWidget(Vector2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
  // Routes this frame's pointers; called by the engine's frame, or by tests.
  void ProcessPointers();
  void BuildDrawList(UiDrawList& list);

  // Raised by every button that takes a click (interactable), before its listeners
  // run: the game's click sound listens.
  Event<> buttonClicked;

  // The widget that has the focus (an input field being edited), or none.
  Component* selected() const { return selected_.Get(); }
  void SetSelected(Component* component) { selected_ = Handle<Component>(component); }

 private:
  struct Pointer {
    Handle<Component> press;  // receives pointer-up
    Handle<Component> click;  // receives the click if released over it
    Handle<Component> drag;
    Vector2 pressPosition{0.0f};
    Vector2 lastPosition{0.0f};
    bool dragging = false;
    bool eligibleForClick = true;
  };
  template <class Visit>
  void Walk(Visit&& visit) const;
  template <class Visit>
  void WalkObject(const GameObject& object, const Canvas& canvas, const Rect* clip, Visit& visit) const;
  void Press(const Touch& touch);
  void Move(const Touch& touch);
  void Release(const Touch& touch, bool ended);
  void Scroll();
  PointerEventData EventFor(const Touch& touch, const Pointer& pointer) const;

  Engine& engine_;
  int hookId_ = 0;
  std::vector<Canvas*> canvases_;
  std::map<int, Pointer> pointers_;
  Handle<Component> selected_;
};

}  // namespace engine
