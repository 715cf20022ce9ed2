// SoldierRoom: the loopback match room with helpers for soldiers: spawning
// members into teams, finding one client's copy of another's soldier.
#pragma once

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
  }
  // The shooter's client reports a hit on its copy of the victim's soldier.
  void Hit(MatchPeer& shooter, MatchPeer& victim, int weaponIndex, int bodyPart) {
    PlayerNetwork* copy = CopyOf(shooter, victim);
    ASSERT_NE(copy, nullptr);
    copy->ApplyDamage({weaponIndex, bodyPart, 0});
  }
  int Index(const MatchPeer& peer, const std::string& weaponName) const {
    const auto& all = peer.rc->ourPlayer->playerWeapons->totalWeapons;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i]->firstPersonWeapon->gameObject().name == weaponName) return static_cast<int>(i);
    }
    return -1;
  }
};
