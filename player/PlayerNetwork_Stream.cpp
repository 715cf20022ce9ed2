// Networked soldier: the state stream and its playback on other clients.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/client/NetStream.h"
#include "player/FPSController.h"
#include "player/PlayerNetwork.h"
#include "player/SoldierAnimation.h"
#include "weapons/PlayerWeapons.h"

namespace {
constexpr float kAimLineLength = 100.0f;
constexpr float kMovingDistance = 0.1f;
}  // namespace

void PlayerNetwork::OnSerializeView(net::NetStream& stream, const net::MessageInfo& info) {
  PlayerWeapons* weapons = playerWeapons.Get();
  if (stream.isWriting()) {
    if (!startDone_) return;
    engine::Vector3 aim = transform().position() + transform().forward() * kAimLineLength;
    if (weapons != nullptr && weapons->playerCamera) {
      const engine::Transform& eye = weapons->playerCamera->transform();
      aim = eye.position() + eye.forward() * kAimLineLength;
    }
    stream.SendNext(transform().position());
    stream.SendNext(aim);
    stream.SendNext(static_cast<int32_t>(weapons != nullptr ? weapons->globalWeaponIndex : -1));
    stream.SendNext(weapons != nullptr && weapons->isFiring);
    if (fpsController) movementState = fpsController->movementState;
    stream.SendNext(static_cast<int32_t>(movementState));
    return;
  }
  playerPos = stream.ReceiveVector3(playerPos);
  aimPos = stream.ReceiveVector3(aimPos);
  currentWeaponIndex = stream.ReceiveInt(currentWeaponIndex);
  isFiringRemote = stream.ReceiveBool(false);
  movementState = stream.ReceiveInt(movementState);
  if (soldierAnimation) soldierAnimation->movementState = movementState;
  if (!m_BufferedState.Push(info.timestamp, playerPos)) engine::Log::Warning("State inconsistent");
}

void PlayerNetwork::PlayBackPosition() {
  const StateBuffer& buffer = m_BufferedState;
  d = engine::math::Distance(transform().position(), buffer.states[0].pos);
  bodyIsMoving = d > kMovingDistance;
  if (soldierAnimation) soldierAnimation->isMoving = bodyIsMoving;
  const net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr) return;
  if (const auto shown = buffer.Sample(client->time() - interpolationBackTime)) transform().SetPosition(*shown);
}

void PlayerNetwork::PlayBackAimAndActions() {
  smoothAimPos += (aimPos - smoothAimPos) * engine::math::Clamp01(time().deltaTime() * positionSmoother);
  PlayerWeapons* weapons = playerWeapons.Get();
  if (aimPos != engine::math::kZero) {
    const engine::Vector3 root = transform().position();
    const engine::Vector3 flat{smoothAimPos.x, root.y, smoothAimPos.z};
    if (engine::math::Distance(flat, root) > 1e-4f) transform().LookAt(flat);
    if (weapons != nullptr && weapons->playerCamera) weapons->playerCamera->transform().LookAt(smoothAimPos);
  }
  if (weapons == nullptr) return;
  if (isFiringRemote) weapons->FireRemote();
  if (currentWeaponIndex != previousWeaponIndex) {
    previousWeaponIndex = currentWeaponIndex;
    weapons->globalWeaponIndex = currentWeaponIndex;
    weapons->SwitchWeaponRemote();
  }
}
