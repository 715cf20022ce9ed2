// WaterCheck: the two log lines of the head tip crossing the water surface.
#include "player/WaterCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace {
constexpr const char* kHeadTipName = "headTipColl";
}

void WaterCheck::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name == kHeadTipName) engine::Log::Info("yes head is over");
}

void WaterCheck::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().name == kHeadTipName) engine::Log::Info("yes head left");
}
