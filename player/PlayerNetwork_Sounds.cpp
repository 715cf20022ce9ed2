// Networked soldier: footstep, ladder, jump and landing sounds by movement state.
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "player/FPSController.h"
#include "player/PlayerNetwork.h"

namespace {
// Turns changes of movement state into sounds. UpdateFootsteps compares the current state with the
// last one it handled and, only when they differ, lets SetUpFootsteps cancel the old step timer
// and start one at the new pace. Each tick of that timer runs PlayFootstep, which checks for
// movement itself because the timer keeps running while the soldier stands still.
constexpr float kStepDistance = 3.5f;
constexpr float kLadderStepDistance = 2.5f;
constexpr float kFirstStepDelaySeconds = 0.09f;
constexpr const char* kFootstepCall = "Footstep";

void Restart(const engine::Handle<engine::AudioSource>& source) {
  if (!source) return;
  source->Stop();
  source->Play();
}
}  // namespace

void PlayerNetwork::UpdateFootsteps() {
  // With a controller and ownership the state comes from the controller; otherwise movementState
  // keeps what the stream last delivered.
  if (fpsController && isMine()) movementState = fpsController->movementState;
  receivedMovementState = movementState;
  if (playerKilled) {
    if (walkingAudio && walkingAudio->isPlaying()) walkingAudio->Stop();
    return;
  }
  if (receivedMovementState == movementStateLocal) return;
  movementStateLocal = receivedMovementState;
  SetUpFootsteps(receivedMovementState);
}

void PlayerNetwork::SetUpFootsteps(int state) {
  CancelInvoke(kFootstepCall);
  // Zero marks a state without steps, so a jump cancels the old timer and starts none. Otherwise
  // this is distance over speed: at 7 units per second a 3.5 unit step falls every 0.5 seconds.
  stepLength = 0.0f;
  // The speeds of the soldier's movement controller (the defaults on copies without one).
  static const FPSController kDefaults;
  const FPSController& speeds = fpsController ? *fpsController : kDefaults;
  switch (state) {
    case kGrounded:
      stepLength = kStepDistance / speeds.walkSpeed;
      Restart(landAudio);
      break;
    case kSlowWalking: stepLength = kStepDistance / speeds.runSpeed; break;
    case kCrouching: stepLength = kStepDistance / speeds.crouchSpeed; break;
    case kOnLadder: stepLength = kLadderStepDistance / speeds.ladderSpeed; break;
    case kJumpStarted: Restart(JumpAudio); break;
    default: break;
  }
  if (stepLength > 0.0f) InvokeRepeating(kFootstepCall, kFirstStepDelaySeconds, stepLength, [this] { PlayFootstep(); });
}

void PlayerNetwork::PlayFootstep() {
  if (!walkingAudio) return;
  walkingAudio->Stop();
  // Either source of movement is enough: the controller's own flag, or the flag PlayBackPosition
  // derives from received positions.
  const bool ownerMoving = fpsController && fpsController->isMoving;
  if (!ownerMoving && !bodyIsMoving) return;
  if (movementStateLocal == kOnLadder) {
    if (ladderSounds.size() < 2) return;
    // Any rung sound but the last one.
    walkingAudio->clip =
        ladderSounds[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(ladderSounds.size()) - 1))];
  } else {
    if (walkingSounds.empty()) return;
    // The index outlives this call, so it is brought back into range in case the list is now
    // shorter.
    if (walkingSoundNr >= static_cast<int>(walkingSounds.size())) walkingSoundNr = 0;
    walkingAudio->clip = walkingSounds[static_cast<size_t>(walkingSoundNr)];
    walkingSoundNr = (walkingSoundNr + 1) % static_cast<int>(walkingSounds.size());
  }
  walkingAudio->Play();
}
