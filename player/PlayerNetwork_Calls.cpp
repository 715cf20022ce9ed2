// Networked soldier: the remote calls it sends and the handlers it registers.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "player/PlayerNetwork.h"
#include "rules/MatchKeys.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponTemplates.h"

void PlayerNetwork::RegisterCalls(net::NetView& view) {
  view.RegisterTypedCall<>(keys::kFireRemoteRPC, [this](const net::MessageInfo&) {
    if (playerWeapons) playerWeapons->FireRemote();
  });
  view.RegisterTypedCall<>(keys::kDoReloadRemote, [this](const net::MessageInfo&) {
    if (playerWeapons && playerWeapons->currentSelectedWeapon)
      playerWeapons->currentSelectedWeapon->ReloadNetworkSync();
  });
  view.RegisterTypedCall<std::vector<int32_t>, int32_t>(
      keys::kDamageRemote, [this](const std::vector<int32_t>& values, int32_t killerID, const net::MessageInfo& info) {
        OnDamageRemote(values, killerID, info);
      });
  view.RegisterTypedCall<int32_t>(
      keys::kKillPlayer, [this](int32_t killerID, const net::MessageInfo& info) { OnKillPlayer(killerID, info); });
}

void PlayerNetwork::FireSingleRemote() {
  if (net::NetView* view = gameObject().GetComponent<net::NetView>())
    view->RPC(keys::kFireRemoteRPC, net::CallTarget::Others);
}

void PlayerNetwork::DoReload() {
  if (net::NetView* view = gameObject().GetComponent<net::NetView>()) {
    view->RPC(keys::kDoReloadRemote, net::CallTarget::Others);
  }
}

void PlayerNetwork::DoRocketLunch(const engine::Transform& projectilePos) {
  net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr) return;
  if (client->Instantiate(kRocketTemplate, projectilePos.position(), projectilePos.rotation()) == nullptr) {
    engine::Log::Warning("weapons: the rocket could not be launched");
  }
}
