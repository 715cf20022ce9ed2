// Engine: objects, look-ups, hooks and the real-time loop.
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

// Creates, finds and destroys scene objects, runs hooks by frame stage and drives frames in real
// time. The engine holds its objects in one list, and the look-ups walk it from the front, so the
// first match wins. Destroy only queues a request with a due time; an immediate one also marks its
// target at once, which hides an object from Find and the tag look-ups before it is gone. Run
// calls Frame with the measured time until it is stopped or reaches a limit.
Engine::Engine() = default;

Engine::~Engine() {
  // Objects go first, while hooks and subsystems still exist. Subsystems go last, popped from the
  // back so that later ones are destroyed before those added earlier.
  DestroyEverything(false);
  FreeDestroyed();
  hooks_.clear();
  while (!subsystems_.empty()) subsystems_.pop_back();
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  if (parent != nullptr) raw->transform().SetParent(parent, false);
  return raw;
}

GameObject* Engine::Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  const TemplateRegistry::Builder* builder = templates_.Find(templateName);
  if (builder == nullptr) {
    Log::Error("Instantiate: no template named '" + std::string(templateName) + "'");
    return nullptr;
  }
  // The scope lasts until the function returns, so building, parenting and placing the tree all
  // happen inside it.
  BuildScope scope(*this);
  GameObject* root = (*builder)(*this);
  if (root == nullptr) return nullptr;
  if (parent != nullptr) root->transform().SetParent(parent, false);
  // Comes after parenting, so the requested pose is applied under the final parent and replaces
  // what the builder set on the root.
  root->transform().SetPositionAndRotation(position, rotation);
  return root;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (object == nullptr || object->destroyRequested_) return;
  const int64_t due = time_.timeMicroseconds() + static_cast<int64_t>(std::max(0.0f, delaySeconds) * 1e6f);
  // The weak pointer does not keep the object alive, so it may be gone before the request falls
  // due. At time 4000000 a delay of 1.5 gives 5500000.
  destroyRequests_.push_back({object->weak_from_this(), {}, due});
  // A delayed request leaves the object unmarked, so it can still be found and a later, sooner
  // Destroy is still accepted.
  if (delaySeconds <= 0.0f) MarkDestroyRequested(*object);
}

void Engine::Destroy(Component* component, float delaySeconds) {
  if (component == nullptr || component->destroyRequested_) return;
  const int64_t due = time_.timeMicroseconds() + static_cast<int64_t>(std::max(0.0f, delaySeconds) * 1e6f);
  destroyRequests_.push_back({{}, component->weak_from_this(), due});
  if (delaySeconds <= 0.0f) component->destroyRequested_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  // The flag goes on the root of the tree, whichever object in it was passed.
  if (object != nullptr) object->transform().root().gameObject().persistent_ = true;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  for (const auto& object : objects_) {
    if (object->destroyRequested_ || !object->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) {
      if (object->name == nameOrPath) return object.get();
      continue;
    }
    // A path starts at a root object.
    if (object->transform().parent() != nullptr || object->name != nameOrPath.substr(0, slash)) continue;
    // For "Player/Gun/Muzzle" the root must be named "Player", and "Gun/Muzzle" is looked up below
    // it. If that fails, the search goes on to the next root of the same name.
    Transform* found = object->transform().Find(nameOrPath.substr(slash + 1));
    if (found != nullptr && found->gameObject().activeInHierarchy()) return &found->gameObject();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (!object->destroyRequested_ && object->activeInHierarchy() && object->tag == tag) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (!object->destroyRequested_ && object->activeInHierarchy() && object->tag == tag) found.push_back(object.get());
  }
  return found;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    // Unlike the look-ups above, this includes inactive roots and those whose destruction is
    // requested but not yet done.
    if (object->transform().parent() == nullptr && !object->destroyed_) roots.push_back(object.get());
  }
  return roots;
}

int Engine::AddStageHook(FrameStage stage, std::function<void()> hook) {
  hooks_.push_back({nextHookId_, stage, std::move(hook)});
  return nextHookId_++;
}

void Engine::RemoveStageHook(int id) {
  std::erase_if(hooks_, [id](const StageHook& hook) { return hook.id == id; });
}

void Engine::RunHooks(FrameStage stage) {
  // Copy: a hook may add or remove hooks.
  const std::vector<StageHook> hooks = hooks_;
  // Working from the snapshot, a hook removed during the pass still runs in it, and an added one
  // waits for the next RunHooks.
  for (const StageHook& hook : hooks) {
    if (hook.stage == stage) hook.call();
  }
}

void Engine::Run(const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // A rate of 50 gives 20 ms per frame. A rate of zero or less gives no budget, so the loop never
  // sleeps.
  const auto frameBudget =
      options.targetFrameRate > 0
          ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.targetFrameRate))
          : Clock::duration::zero();
  auto previous = start;
  auto nextFrame = start;
  int64_t frames = 0;
  while (!stopRequested_) {
    const auto now = Clock::now();
    // The step is the time between the starts of two frames, sleep included; the first one is
    // close to zero.
    Frame(std::chrono::duration<double>(now - previous).count());
    previous = now;
    ++frames;
    // Both limits are checked after the frame and before sleeping, so at least one frame runs
    // unless a stop was already requested, and the last one ends without a wait.
    if (options.maxFrames > 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds > 0.0 && std::chrono::duration<double>(Clock::now() - start).count() >= options.maxSeconds)
      break;
    // Deadlines advance from the previous deadline, so small sleep errors do not add up. With 20
    // ms frames, work ending at 8 ms sleeps until 20; if the next ends at 55, past its deadline of
    // 40, the following deadline is 75.
    nextFrame += frameBudget;
    if (nextFrame > Clock::now()) {
      std::this_thread::sleep_until(nextFrame);
    } else {
      nextFrame = Clock::now();  // running late: do not try to catch up
    }
  }
}

}  // namespace engine
