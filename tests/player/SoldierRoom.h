// SoldierRoom: the loopback match room with helpers for soldiers: spawning
// members into teams on open ground in sight of each other, finding one client's
// copy of another's soldier, and reporting hits as an honest shooter would (the
// weapon in hand, no faster than it fires).
#pragma once

#include <map>

#include "engine/core/Transform.h"
#include "player/PlayerNetwork.h"
#include "tests/support/MatchRoom.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

class SoldierRoom : public MatchRoom {
 protected:
  static PlayerNetwork* CopyOf(const MatchPeer& viewer, const MatchPeer& owner) {
    for (const auto& soldier : viewer.rc->otherPlayers) {
      if (soldier && soldier->playerID() == owner.local()->actorNumber()) return soldier.Get();
    }
    return nullptr;
  }
  // Chooses a team for each peer and waits until every client holds every soldier.
  void SpawnAll(const std::vector<std::pair<MatchPeer*, int>>& teams) {
    for (const auto& [peer, team] : teams) peer->rc->PrepareRespawn(team, true, 0);
    ASSERT_TRUE(RunUntil([&] {
      for (const auto& [viewer, vt] : teams) {
        if (vt != 0 && !viewer->rc->ourPlayer) return false;
        for (const auto& [owner, ot] : teams) {
          if (viewer != owner && ot != 0 && CopyOf(*viewer, *owner) == nullptr) return false;
        }
      }
      return true;
    }));
    RunFor(0.5);
    // The spawn points lie on both sides of the map's buildings: every soldier
    // starts again in one open row, as if spawned there.
    float x = -20.0f;
    for (const auto& [peer, team] : teams) {
      if (team == 0 || !peer->rc->ourPlayer) continue;
      engine::Transform& body = peer->rc->ourPlayer->transform();
      body.SetPosition({x, body.position().y, kOpenRowZ});
      x += 6.0f;
    }
    RunFor(0.3);
    for (const auto& [viewer, vt] : teams) {
      for (const auto& [owner, ot] : teams) {
        if (viewer == owner || ot == 0) continue;
        if (PlayerNetwork* copy = CopyOf(*viewer, *owner)) copy->m_BufferedState = StateBuffer{};
      }
    }
    RunFor(0.5);
  }
  // Moves a soldier on its owner's client as if it had spawned there: the other
  // clients' copies start their playback afresh (a copy never jumps: it would
  // walk there at the fastest pace).
  void Place(MatchPeer& owner, float x, float z) {
    owner.rc->ourPlayer->transform().SetPosition({x, kSpawnHeight, z});
    RunFor(0.2);
    for (auto& viewer : peers) {
      if (viewer.get() == &owner) continue;
      if (PlayerNetwork* copy = CopyOf(*viewer, owner)) copy->m_BufferedState = StateBuffer{};
    }
  }
  // Puts a weapon in the shooter's hand and lets the room see it.
  void Hold(MatchPeer& shooter, int weaponIndex) {
    if (weaponIndex < 0 || !shooter.rc->ourPlayer) return;
    PlayerWeapons& weapons = *shooter.rc->ourPlayer->playerWeapons;
    if (weapons.globalWeaponIndex == weaponIndex) return;
    weapons.globalWeaponIndex = weaponIndex;
    RunFor(0.3);
  }
  // Waits until the shooter's weapon may fire again since his last reported hit.
  void WaitForFire(MatchPeer& shooter, int weaponIndex) {
    const auto& all = shooter.rc->ourPlayer->playerWeapons->totalWeapons;
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(all.size())) return;
    const auto last = lastHitAt_.find(&shooter);
    if (last != lastHitAt_.end()) {
      const double due = last->second + static_cast<double>(all[static_cast<size_t>(weaponIndex)]->fireRate);
      while (shooter.client->time() < due) Step();
    }
    lastHitAt_[&shooter] = shooter.client->time();
  }
  // The shooter's client reports a hit on its copy of the victim's soldier.
  void Hit(MatchPeer& shooter, MatchPeer& victim, int weaponIndex, int bodyPart) {
    PlayerNetwork* copy = CopyOf(shooter, victim);
    ASSERT_NE(copy, nullptr);
    Hold(shooter, weaponIndex);
    WaitForFire(shooter, weaponIndex);
    copy->ApplyDamage({weaponIndex, bodyPart, 0});
  }
  int Index(const MatchPeer& peer, const std::string& weaponName) const {
    const auto& all = peer.rc->ourPlayer->playerWeapons->totalWeapons;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i]->firstPersonWeapon->gameObject().name == weaponName) return static_cast<int>(i);
    }
    return -1;
  }

  static constexpr float kSpawnHeight = 0.1f;  // the feet over the ground, as at a spawn point
  static constexpr float kOpenRowZ = -45.0f;   // a row of the map with nothing between its soldiers
  std::map<const MatchPeer*, double> lastHitAt_;
};
