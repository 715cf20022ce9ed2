// PlayerNetwork: the hub of a soldier. One soldier exists per playing room
// member: its owner creates it through the network at each spawn and every other
// client holds a copy. On the owner's client it wires the first-person parts
// (weapons, look), hides the third-person body and streams the soldier's state;
// on every other client it shows the body with its team look, name label and
// title badge, sets up the hit zones and plays the stream back (delayed,
// interpolated position that never outruns movement, smoothed aim, weapon
// switches, automatic fire) with footstep, jump and landing sounds. It sends
// the per-shot, reload and rocket calls, and handles damage and death under the
// master client's authority: the master applies a reported hit only when the
// shooter could have made it.
//
// The state stream, in order: root position (3-vector), aim point = camera
// position + 100 × camera forward (3-vector), globalWeaponIndex (int32),
// isFiring (bool), movement state (int32, codes 0..5 below).
//
// Split by aspect: PlayerNetwork.cpp (start step, identity, label, team look),
// _Stream.cpp (stream and playback), _Calls.cpp (remote calls sent and
// received), _Damage.cpp (hits, kills, falls, voice), _Sounds.cpp (footsteps),
// _Weapons.cpp (what its weapons' events make of it).
// Frame thread only; the network delivers calls and stream messages between frames.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "net/client/NetObserved.h"
#include "player/StateBuffer.h"
#include "rules/HitChecks.h"
#include "weapons/FPSWeapon.h"

namespace engine {
class AudioSource;
class Camera;
class Collider;
class MeshRenderer;
class Text;
class Transform;
struct Material;
}  // namespace engine
namespace net {
class NetPlayer;
class NetView;
}  // namespace net
class FPSController;
class FPSMouseLook;
class PlayerWeapons;
class SoldierAnimation;

class PlayerNetwork : public engine::Component, public net::NetObserved {
 public:
  // Movement state codes, written by the movement controller and streamed.
  static constexpr int kGrounded = 0;
  static constexpr int kSlowWalking = 1;
  static constexpr int kCrouching = 2;
  static constexpr int kInAir = 3;
  static constexpr int kOnLadder = 4;
  static constexpr int kJumpStarted = 5;

  // Template content ------------------------------------------------------------
  std::vector<engine::Handle<engine::MeshRenderer>> soldierBodies;  // wear the team look
  std::shared_ptr<engine::Material> teamALook;
  std::shared_ptr<engine::Material> teamBLook;
  std::shared_ptr<engine::Material> fpsHandMaterial;
  engine::Handle<PlayerWeapons> playerWeapons;
  engine::Handle<engine::GameObject> firstPersonView;   // camera rig with hands and weapons
  engine::Handle<engine::GameObject> thirdPersonModel;  // the body other players see
  engine::Handle<engine::GameObject> nameLabelTransform;
  engine::Handle<engine::Text> nameLabel;
  engine::Handle<engine::Text> nameLabelShadow;
  engine::Handle<engine::Text> politicianLabel;  // the politician, under the nickname
  bool labelBehindWall = false;                  // the last label step found a wall in between
  engine::Handle<engine::GameObject> charTitleHolder;
  engine::Handle<engine::Text> charTitleText1;
  engine::Handle<engine::Text> charTitleText2;
  engine::Handle<engine::AudioSource> playerAudio;  // the hit sound
  engine::Handle<engine::AudioSource> walkingAudio;
  engine::Handle<engine::AudioSource> JumpAudio;
  engine::Handle<engine::AudioSource> landAudio;
  engine::Handle<engine::AudioSource> talkAudio;
  engine::AudioClipPtr hitSound;
  std::vector<engine::AudioClipPtr> walkingSounds;
  std::vector<engine::AudioClipPtr> ladderSounds;
  std::vector<engine::AudioClipPtr> talkingSounds;
  std::vector<engine::Handle<engine::Collider>> headHitBoxes;
  std::vector<engine::Handle<engine::Collider>> torsoHitBoxes;
  std::vector<engine::Handle<engine::Collider>> limbsHitBoxes;

  engine::Handle<SoldierAnimation> soldierAnimation;  // the third-person body's animation, may be none
  engine::Handle<FPSController> fpsController;        // found at start; may be none

  // This frame's movement state: the movement controller's on the owner's
  // client, the stream's on every other.
  int movementState = kGrounded;

  // Replication ------------------------------------------------------------------
  engine::Vector3 playerPos{0.0f};
  engine::Vector3 aimPos{0.0f};
  engine::Vector3 smoothAimPos{0.0f};
  static constexpr float positionSmoother = 17.5f;
  float d = 0.0f;             // distance from the shown position to the newest received one
  bool bodyIsMoving = false;  // d > 0.1: the body animation walks
  engine::Handle<FPSMouseLook> localMouseLook;
  engine::Handle<FPSMouseLook> cameraMouseLook;
  bool playerKilled = false;
  int playerTeam = 0;
  engine::Handle<engine::Camera> mainCamera;
  engine::Vector3 screenPos{0.0f};
  float offset = 0.0f;
  std::string lastWeaponName;
  int lastBodyPart = -1;
  static constexpr double interpolationBackTime = 0.37;
  StateBuffer m_BufferedState;
  int currentWeaponIndex = -1;
  int previousWeaponIndex = -1;
  bool isFiringRemote = false;
  int movementStateLocal = -1;
  int receivedMovementState = -1;
  float stepLength = 0.0f;
  int walkingSoundNr = 0;

  // Identity.
  // Actor number of the owning member (0 before the network identity is set).
  int playerID() const;
  // The owner's "Team" (0 when unknown).
  int Team() const;
  bool isMine() const;
  net::NetPlayer* owner() const;
  // The child object that carries the soldier's sounds; the soldier's root without one.
  engine::Transform* SoundTransform();
  // The primary weapon the inventory equips for slot 1.
  void SetPrimaryWeapon(int index);
  int primaryWeaponIndex() const;

  // Calls sent by the owner's first-person weapons.
  void FireSingleRemote();
  void DoReload();
  void DoRocketLunch(const engine::Transform& projectilePos);

  // Damage and death.
  void SetupBoxes(const std::vector<engine::Handle<engine::Collider>>& tmpBoxes, int bp);
  void ApplyDamage(const std::array<int32_t, 3>& values);
  int GetDMG(int weaponIndex, int bodyPart) const;
  void PlayHitSound();
  void PlayTalk();
  // From the movement controller: a fall long enough to hurt.
  void FallingDamageAlert(float fallDistance);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnSerializeView(net::NetStream& stream, const net::MessageInfo& info) override;

 private:
  void StartWiring(bool mine);
  void WireWeapons(PlayerWeapons& weapons);
  void OnOwnShot(const FPSWeapon::Shot& shot);
  void StartAsLocal();
  void StartAsRemote();
  void ShowTitleBadge();
  void SetUpBodyAnimation();
  void ApplyTeamLook();
  void RegisterCalls(net::NetView& view);
  void PlayBackPosition();
  void PlayBackAimAndActions();
  void UpdateNameLabel();
  void UpdateFootsteps();
  void SetUpFootsteps(int state);
  void PlayFootstep();
  void OnDamageRemote(const std::vector<int32_t>& values, int32_t killerID, const net::MessageInfo& info);
  void OnKillPlayer(int32_t killerID, const net::MessageInfo& info);
  void ApplyHitOnMaster(const std::array<int32_t, 3>& values, int killerID);
  bool MasterAcceptsHit(const std::array<int32_t, 3>& values, int senderActor, double stamp);
  std::string WhyImpossibleShot(PlayerNetwork& shooter, int weaponIndex, double stamp) const;
  std::vector<engine::Vector3> PositionsSince(double since) const;
  void NoteHeldWeapon(int weaponIndex);
  void KeepReceivedPosition(const engine::Vector3& received, double stamp);
  void RecordOwnTrail();
  bool HasRocketLaunchedAlive(int ownerActor, double ownerKilledAt) const;
  void CreditKillOnMaster(int killerID);
  void ReportOwnKill();
  void TakeArmsRaceStepAndTaunt(int killerID);
  void DieLocally(int killerID);
  void LogDropOnce(int senderActor, const std::string& reason);
  void LogClampOnce(const std::string& reason);

  bool startDone_ = false;                            // nothing is streamed before the start step ran
  double killedAt_ = 0.0;                             // room time of the KillPlayer call, once killed
  engine::Handle<engine::GameObject> labelCanvas_;    // the root canvas that carries the label
  std::vector<std::pair<int, int64_t>> lastDropLog_;  // sender actor, time of the last logged drop
  // On the master, of a copy: the hits its owner reported, against his weapons' fire rates.
  HitChecks::FireBudget fireBudget_;
  int heldBefore_ = -1;                   // the weapon streamed before the current one
  double heldSwitchedAt_ = -1e9;          // room time the current one was first streamed
  int64_t lastClampLog_ = -kNeverLogged;  // time of the last logged clamp of this copy
  StateBuffer ownTrail_;                  // the owner's own recent positions, for hits on him
  static constexpr int64_t kNeverLogged = 1'000'000'000'000;
  std::vector<engine::Subscription> weaponEvents_;   // to this soldier's weapons
  std::vector<engine::Subscription> hitZoneEvents_;  // to this soldier's hit zones
};
