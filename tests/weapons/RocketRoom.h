// RocketRoom: the loopback match room with soldiers placed by hand and rockets
// launched through the network, as the launcher does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "player/PlayerNetwork.h"
#include "rules/MatchKeys.h"
#include "tests/support/MatchRoom.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/Rocket.h"
#include "weapons/WeaponTemplates.h"

class RocketRoom : public MatchRoom {
 protected:
  static PlayerNetwork* CopyOf(const MatchPeer& viewer, const MatchPeer& owner) {
    for (const auto& soldier : viewer.rc->otherPlayers) {
      if (soldier && soldier->playerID() == owner.local()->actorNumber()) return soldier.Get();
    }
    return nullptr;
  }
  // Spawns every peer on team 1 (free-for-all) and waits until each client holds every soldier.
  void SpawnAll(const std::vector<MatchPeer*>& all) {
    for (MatchPeer* peer : all) peer->rc->PrepareRespawn(1, true, 0);
    ASSERT_TRUE(RunUntil([&] {
      for (MatchPeer* viewer : all) {
        if (!viewer->rc->ourPlayer) return false;
        for (MatchPeer* owner : all) {
          if (viewer != owner && CopyOf(*viewer, *owner) == nullptr) return false;
        }
      }
      return true;
    }));
  }
  // Moves a soldier on its owner's client and lets the stream carry it everywhere,
  // as if it had spawned there: the other clients' copies start their playback
  // afresh (a copy never jumps, it would walk there at the fastest pace).
  void Place(MatchPeer& owner, const engine::Vector3& feet) {
    owner.rc->ourPlayer->transform().SetPosition(feet);
    RunFor(0.2);
    for (auto& viewer : peers) {
      if (viewer.get() == &owner) continue;
      if (PlayerNetwork* copy = CopyOf(*viewer, owner)) copy->m_BufferedState = StateBuffer{};
    }
  }
  // A static wall built on every client, as map geometry is.
  void WallEverywhere(const engine::Vector3& center, const engine::Vector3& size) {
    for (auto& peer : peers) {
      engine::GameObject* wall = peer->engine->CreateObject("TestWall");
      wall->transform().SetPosition(center);
      wall->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
  }
  static engine::GameObject* Launch(MatchPeer& shooter, const engine::Vector3& from, const engine::Vector3& towards) {
    return shooter.client->Instantiate(kRocketTemplate, from, engine::math::LookRotation(towards - from));
  }
  static int CountNamed(const MatchPeer& peer, const std::string& name) {
    int n = 0;
    for (engine::GameObject* object : peer.engine->RootObjects()) n += object->name == name && !object->isDestroyed();
    return n;
  }
  static int HealthOf(const MatchPeer& viewer, const MatchPeer& member) {
    return viewer.client->FindPlayer(member.local()->actorNumber())
        ->customProperties()
        .GetInt(keys::kPlayerHP)
        .value_or(100);
  }
};
