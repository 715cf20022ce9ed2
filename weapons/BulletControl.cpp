#include "weapons/BulletControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void BulletControl::Start() {
  if (chars.empty()) return;
  const int drawn = engine::Random::Global().Range(0, static_cast<int>(chars.size()));
  for (size_t i = 0; i < chars.size(); ++i) {
    if (static_cast<int>(i) != drawn && chars[i]) chars[i]->SetActive(false);
  }
}
