// MatchView: the face of the match controller that the actors (weapons, the
// soldier, bots) see: what they read of the running match and the few things
// they tell it. The match controller implements it; an actor finds it with
// MatchView::Of(engine), a search of its own engine's scene like any other
// component, so a test that runs several clients in one process finds each
// client's own match, and an actor outside a match finds none.
//
// Soldiers are named by their scene objects (the soldier component sits on the
// object's root). Frame thread only; valid while the match object lives.
#pragma once

#include <cassert>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "rules/ArmsRaceLadder.h"
#include "rules/HitDirection.h"
#include "rules/HitMarker.h"

class MatchView {
 public:
  // The match of this engine's scene, or none.
  static MatchView* Of(const engine::Engine& engine) { return engine.FindObjectOfType<MatchView>(); }

  // Read --------------------------------------------------------------------------
  virtual bool isSetUp() const = 0;                                     // the start-up has run
  virtual engine::GameObject* localSoldier() const = 0;                 // the local player's soldier, or none
  virtual std::vector<engine::GameObject*> remoteSoldiers() const = 0;  // every other member's soldier
  virtual int localTeam() const = 0;                                    // 0 before a team is chosen
  virtual std::string gameMode() const = 0;                             // the room's "GameMode" (see GameMode)
  virtual bool isArmsRace() const = 0;
  virtual bool weaponsRestricted() const = 0;   // arms race, rocket-only, sniper-only or pistol-only
  virtual ArmsRaceLadder armsRace() const = 0;  // the local player's ladder
  virtual int cash() const = 0;                 // unmasked
  virtual bool atBuySpot() const = 0;           // the local soldier is within reach of an ammunition spot

  // Tell ----------------------------------------------------------------------------
  // The local soldier stands within reach of an ammunition spot, or has left it.
  virtual void SetAtBuySpot(bool inside) = 0;
  // Charges one ammunition refill (the caller checked the cash).
  virtual void PayForRefill() = 0;
  // The local player killed someone: the kill-feed line and the kill cash.
  virtual void CreditOwnKill(const std::string& victimName, const std::string& weaponText, int victimTeam,
                             int bodyPart) = 0;
  // The local player scored a kill in an arms race: the ladder steps.
  virtual void StepArmsRace() = 0;
  // The local soldier died: the respawn countdown starts, looking at the killer.
  virtual void OnLocalSoldierKilled(int killerActor) = 0;
  // The local soldier was hit from a direction: the hit indicator shows it.
  virtual void ShowHitFrom(HitDirection direction) = 0;
  // The local player's shot landed on another soldier, or killed it: the crosshair's hit marker.
  virtual void ShowHitMarker(HitMarker marker) = 0;
  // The local player fired: the crosshair opens this far, then closes again.
  virtual void OpenCrosshair(float gap) = 0;
  // Another member's soldier came into the scene, or leaves it.
  virtual void AddRemoteSoldier(engine::GameObject& soldier) = 0;
  virtual void RemoveRemoteSoldier(engine::GameObject& soldier) = 0;

 protected:
  ~MatchView() = default;
};

// A weak reference to the match through its view: reads as none once the match
// component is destroyed. The view must be a component's (the match controller).
class MatchViewHandle {
 public:
  MatchViewHandle() = default;
  MatchViewHandle(std::nullptr_t) {}
  MatchViewHandle(MatchView* view) : owner_(dynamic_cast<engine::Component*>(view)), view_(view) {
    assert((view == nullptr || owner_) && "a match view that is no component");
  }
  static MatchViewHandle Find(const engine::Engine& engine) { return MatchView::Of(engine); }

  MatchView* Get() const { return owner_ ? view_ : nullptr; }
  MatchView* operator->() const {
    MatchView* view = Get();
    assert(view != nullptr && "used a match view whose match is gone or was never set");
    return view;
  }
  MatchView& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  engine::Handle<engine::Component> owner_;
  MatchView* view_ = nullptr;
};
