// EffectPool: the scene's short-lived hit effects from a fixed pool of pieces:
// sparks and dust (small flying bits that fall and fade), tracers (a bright streak
// running from the muzzle to where the shot ended) and decals (a small dark mark
// on a wall that fades). Every piece is a pooled object with a unit box and its own
// material, built once; a full pool reuses its oldest piece, so an effect never
// allocates and the cost is bounded by the pool sizes below, whatever the fire rate.
//
// With no camera in the scene nothing is made: nobody would see it.
// One pool per scene, on an object of its own (Of creates it on first use; the
// scene change that removes it leaves the next scene to create another). Frame
// thread only; positions in world units, times in seconds of game time.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;
class GameObject;
struct Material;

class EffectPool : public Component {
 public:
  static constexpr int kSparks = 64;
  static constexpr int kTracers = 12;
  static constexpr int kDecals = 32;
  // Sparks and marks farther than this from the camera that draws (the main one,
  // else the frontmost) are a pixel or two:
  // they are not made at all, so a distant fight costs no draws.
  static constexpr float kDetailDistance = 40.0f;
  static constexpr float kTracerSpeed = 350.0f;  // units per second
  static constexpr float kTracerLength = 4.0f;
  static constexpr float kDecalSeconds = 8.0f;

  // The scene's pool, created on first use.
  static EffectPool& Of(Engine& engine);

  // `count` bits thrown from `point` around `normal` at up to `speed`, `size` wide,
  // living `seconds` (each a little less or more).
  void Burst(const Vector3& point, const Vector3& normal, const Color& color, int count, float speed, float size,
             float seconds);
  // A streak from `from` towards `to`, gone once its tail reaches `to`.
  void Tracer(const Vector3& from, const Vector3& to, const Color& color);
  // A mark `size` wide lying on the surface at `point`, facing out along `normal`.
  void Decal(const Vector3& point, const Vector3& normal, const Color& color, float size);

  int liveSparks() const;
  int liveTracers() const;
  int liveDecals() const;

  void Update() override;

 private:
  struct Piece {
    GameObject* object = nullptr;
    std::shared_ptr<Material> material;
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};  // sparks: flight; tracers: unit direction
    Vector3 end{0.0f};       // tracers: where the shot ended
    Color color;
    float size = 0.0f;
    float age = 0.0f;
    float life = 0.0f;  // 0: free
  };
  template <size_t N>
  struct Ring {
    std::array<Piece, N> pieces;
    size_t next = 0;
    Piece& Take() { return pieces[std::exchange(next, (next + 1) % N)]; }
    int Live() const;
  };
  void Build();
  // Whether an effect at `point` is near enough to the main camera to be seen.
  bool Seen(const Vector3& point, float distance) const;
  void Wake(Piece& piece);
  void StepSpark(Piece& piece, float dt);
  void StepTracer(Piece& piece, float dt);
  void StepDecal(Piece& piece, float dt);
  static void Retire(Piece& piece);

  bool built_ = false;
  Ring<kSparks> sparks_;
  Ring<kTracers> tracers_;
  Ring<kDecals> decals_;
};

}  // namespace engine
