// EffectPool: the pooled pieces and their flight, fading and retirement.
#include "engine/render/EffectPool.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTracerWidth = 0.025f;
constexpr float kDecalThickness = 0.004f;
constexpr float kDecalLift = 0.006f;  // off the wall, so the wall does not hide it

// An up vector that is never parallel to `forward`.
Vector3 UpFor(const Vector3& forward) { return std::fabs(forward.y) > 0.95f ? math::kForward : math::kUp; }
}  // namespace

template <size_t N>
int EffectPool::Ring<N>::Live() const {
  int live = 0;
  for (const Piece& piece : pieces) live += piece.life > 0.0f ? 1 : 0;
  return live;
}

EffectPool& EffectPool::Of(Engine& engine) {
  if (auto* pool = engine.FindObjectOfType<EffectPool>()) return *pool;
  return *engine.CreateObject("Effects")->AddComponent<EffectPool>();
}

void EffectPool::Build() {
  built_ = true;
  const std::shared_ptr<Mesh> box = Mesh::Box(Vector3(1.0f));
  auto make = [&](auto& ring, const char* name) {
    for (Piece& piece : ring.pieces) {
      piece.object = engine().CreateObject(name, &transform());
      piece.material = Material::Create(kWhite, name);
      piece.material->unlit = true;
      piece.object->AddComponent<MeshRenderer>(box, piece.material);
      piece.object->SetActive(false);
    }
  };
  make(sparks_, "Spark");
  make(tracers_, "Tracer");
  make(decals_, "Decal");
}

bool EffectPool::Seen(const Vector3& point, float distance) const {
  // The main camera, or (a spectator's view) the frontmost one that draws.
  const Camera* camera = Camera::Main(engine());
  if (camera == nullptr) {
    for (const Camera* candidate : RenderWorld::Of(engine()).cameras()) {
      if (camera == nullptr || candidate->depth > camera->depth) camera = candidate;
    }
  }
  return camera != nullptr && math::Distance(camera->transform().position(), point) <= distance;
}

void EffectPool::Wake(Piece& piece) {
  piece.age = 0.0f;
  piece.material->color = piece.color;
  if (!piece.object->activeSelf()) piece.object->SetActive(true);
}

void EffectPool::Retire(Piece& piece) {
  piece.life = 0.0f;
  if (piece.object->activeSelf()) piece.object->SetActive(false);
}

void EffectPool::Burst(const Vector3& point, const Vector3& normal, const Color& color, int count, float speed,
                       float size, float seconds) {
  if (!Seen(point, kDetailDistance)) return;
  if (!built_) Build();
  Random& random = Random::Global();
  for (int i = 0; i < count; ++i) {
    Piece& piece = sparks_.Take();
    const Vector3 scatter{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    piece.position = point + normal * 0.02f;
    piece.velocity = math::Normalized(normal + scatter * 0.8f) * speed * random.Range(0.3f, 1.0f);
    piece.color = color;
    piece.size = size * random.Range(0.6f, 1.2f);
    piece.life = seconds * random.Range(0.6f, 1.2f);
    Wake(piece);
    StepSpark(piece, 0.0f);
  }
}

void EffectPool::Tracer(const Vector3& from, const Vector3& to, const Color& color) {
  // A tracer crosses the view from afar: it is made when either end is in reach.
  if (!Seen(from, kDetailDistance * 2.0f) && !Seen(to, kDetailDistance * 2.0f)) return;
  if (!built_) Build();
  const Vector3 path = to - from;
  const float length = math::Magnitude(path);
  if (length < 0.5f) return;
  Piece& piece = tracers_.Take();
  piece.position = from;
  piece.velocity = path / length;
  piece.end = to;
  piece.color = color;
  piece.size = kTracerWidth;
  piece.life = (length + kTracerLength) / kTracerSpeed;
  Wake(piece);
  StepTracer(piece, 0.0f);
}

void EffectPool::Decal(const Vector3& point, const Vector3& normal, const Color& color, float size) {
  if (!Seen(point, kDetailDistance)) return;
  if (!built_) Build();
  Piece& piece = decals_.Take();
  piece.position = point + normal * kDecalLift;
  piece.color = color;
  piece.size = size;
  piece.life = kDecalSeconds;
  Wake(piece);
  piece.object->transform().SetPositionAndRotation(piece.position, math::LookRotation(normal, UpFor(normal)));
  piece.object->transform().SetLocalScale({size, size, kDecalThickness});
}

void EffectPool::Update() {
  if (!built_) return;
  const float dt = time().deltaTime();
  for (Piece& piece : sparks_.pieces) {
    if (piece.life > 0.0f) StepSpark(piece, dt);
  }
  for (Piece& piece : tracers_.pieces) {
    if (piece.life > 0.0f) StepTracer(piece, dt);
  }
  for (Piece& piece : decals_.pieces) {
    if (piece.life > 0.0f) StepDecal(piece, dt);
  }
}

void EffectPool::StepSpark(Piece& piece, float dt) {
  piece.age += dt;
  if (piece.age >= piece.life) return Retire(piece);
  piece.velocity.y -= kGravity * dt;
  piece.position += piece.velocity * dt;
  const float left = 1.0f - piece.age / piece.life;
  piece.material->color.a = piece.color.a * left;
  piece.object->transform().SetPosition(piece.position);
  piece.object->transform().SetLocalScale(Vector3(piece.size * (0.4f + 0.6f * left)));
}

void EffectPool::StepTracer(Piece& piece, float dt) {
  piece.age += dt;
  const float total = math::Magnitude(piece.end - piece.position);
  const float head = std::min(total, piece.age * kTracerSpeed + kTracerLength);
  const float tail = piece.age * kTracerSpeed;
  if (piece.age >= piece.life || tail >= total) return Retire(piece);
  const Vector3 middle = piece.position + piece.velocity * ((head + tail) * 0.5f);
  piece.object->transform().SetPositionAndRotation(middle, math::LookRotation(piece.velocity, UpFor(piece.velocity)));
  piece.object->transform().SetLocalScale({piece.size, piece.size, head - tail});
}

void EffectPool::StepDecal(Piece& piece, float dt) {
  piece.age += dt;
  if (piece.age >= piece.life) return Retire(piece);
  // Full for most of its life, then gone over the last quarter.
  const float fade = std::min(1.0f, (piece.life - piece.age) / (piece.life * 0.25f));
  piece.material->color.a = piece.color.a * fade;
}

int EffectPool::liveSparks() const { return sparks_.Live(); }
int EffectPool::liveTracers() const { return tracers_.Live(); }
int EffectPool::liveDecals() const { return decals_.Live(); }

}  // namespace engine
