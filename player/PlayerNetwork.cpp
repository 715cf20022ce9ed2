// Networked soldier: identity, registration with the match, pose stream.
#include "player/PlayerNetwork.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "match/MatchKeys.h"
#include "match/RoomController.h"
#include "net/client/NetPlayer.h"
#include "net/client/NetStream.h"
#include "net/client/NetView.h"

namespace {
net::NetView* ViewOf(const PlayerNetwork& soldier) { return soldier.gameObject().GetComponent<net::NetView>(); }
}  // namespace

int PlayerNetwork::playerID() const {
  const net::NetView* view = ViewOf(*this);
  return view != nullptr ? view->ownerActorNr() : 0;
}

int PlayerNetwork::Team() const {
  const net::NetView* view = ViewOf(*this);
  const net::NetPlayer* owner = view != nullptr ? view->owner() : nullptr;
  return owner != nullptr ? owner->customProperties().GetInt(keys::kTeam).value_or(0) : 0;
}

bool PlayerNetwork::isMine() const {
  const net::NetView* view = ViewOf(*this);
  return view != nullptr && view->isMine();
}

engine::Transform* PlayerNetwork::SoundTransform() {
  engine::Transform* sounds = transform().Find("Sounds");
  return sounds != nullptr ? sounds : &transform();
}

// The match controller of this soldier's own engine: the same one GameSettings::rc
// names in the game, and the right one when a test runs several clients at once.
static RoomController* MatchOf(const PlayerNetwork& soldier) {
  return soldier.engine().FindObjectOfType<RoomController>();
}

void PlayerNetwork::Start() {
  // The owner looks through the soldier's camera and does not draw its own body;
  // every other client draws the body and has no use for the camera.
  const bool mine = isMine();
  if (engine::Transform* eyes = transform().Find("PlayerCamera")) eyes->gameObject().SetActive(mine);
  if (engine::Transform* model = transform().Find("Model")) model->gameObject().SetActive(!mine);
  // Every other member's soldier joins the match's list when it is created here.
  RoomController* rc = MatchOf(*this);
  if (!mine && rc != nullptr) rc->otherPlayers.push_back(this);
}

void PlayerNetwork::OnDestroy() {
  RoomController* rc = MatchOf(*this);
  if (rc == nullptr) return;
  std::erase_if(rc->otherPlayers, [this](const auto& handle) { return handle.Get() == this; });
}

void PlayerNetwork::OnSerializeView(net::NetStream& stream, const net::MessageInfo& /*info*/) {
  if (stream.isWriting()) {
    stream.SendNext(transform().position());
    stream.SendNext(transform().rotation());
    return;
  }
  transform().SetPosition(stream.ReceiveVector3(transform().position()));
  transform().SetRotation(stream.ReceiveQuaternion());
}
