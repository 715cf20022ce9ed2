// Networked soldier: the state stream and its playback on other clients.
#include <cmath>
#include <cstdio>
#include <string>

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
constexpr int64_t kClampLogIntervalMicroseconds = 1'000'000;
constexpr double kOwnTrailStepSeconds = 0.1;

std::string FormatPoint(const engine::Vector3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.1f, %.1f, %.1f", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}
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
  NoteHeldWeapon(stream.ReceiveInt(currentWeaponIndex));
  isFiringRemote = stream.ReceiveBool(false);
  movementState = stream.ReceiveInt(movementState);
  if (soldierAnimation) soldierAnimation->movementState = movementState;
  KeepReceivedPosition(playerPos, info.timestamp);
}

void PlayerNetwork::NoteHeldWeapon(int weaponIndex) {
  if (weaponIndex == currentWeaponIndex) return;
  heldBefore_ = currentWeaponIndex;
  currentWeaponIndex = weaponIndex;
  const net::NetClient* client = net::NetClient::Of(engine());
  heldSwitchedAt_ = client != nullptr ? client->time() : 0.0;
}

// The playback keeps what movement allows: a soldier streamed faster than any
// movement goes is shown walking there at the fastest pace, never jumping, and
// the master notes it. The state as received stays in playerPos for the hit checks.
void PlayerNetwork::KeepReceivedPosition(const engine::Vector3& received, double stamp) {
  engine::Vector3 kept = received;
  if (m_BufferedState.count > 0) {
    const StateBuffer::State& newest = m_BufferedState.states[0];
    const HitChecks::Step step = HitChecks::ClampStep(newest.pos, newest.timestamp, received, stamp);
    if (step.clamped) {
      kept = step.pos;
      LogClampOnce("moved faster than any movement allows, from (" + FormatPoint(newest.pos) + ") to (" +
                   FormatPoint(received) + ")");
    }
  }
  if (!m_BufferedState.Push(stamp, kept)) engine::Log::Warning("State inconsistent");
}

void PlayerNetwork::LogClampOnce(const std::string& reason) {
  const net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr || !client->isMasterClient()) return;
  const int64_t now = time().timeMicroseconds();
  if (now - lastClampLog_ < kClampLogIntervalMicroseconds) return;
  lastClampLog_ = now;
  engine::Log::Warning("Stream of actor " + std::to_string(playerID()) + " clamped: " + reason);
}

// The owner's recent positions, a tenth of a second apart: what a hit on him is
// measured against on the master, where no stream of his own soldier arrives.
void PlayerNetwork::RecordOwnTrail() {
  const net::NetClient* client = net::NetClient::Of(engine());
  if (client == nullptr || !client->isMasterClient()) return;
  const double now = client->time();
  if (ownTrail_.count > 0 && now - ownTrail_.states[0].timestamp < kOwnTrailStepSeconds) return;
  ownTrail_.Push(now, transform().position());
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
