// OptionsQualityProbe: the first seconds of a map, measured.
#include "ui/OptionsQualityProbe.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "ui/OptionsSettingsStore.h"

int OptionsQualityProbe::Choose(double highMedianMilliseconds) {
  // High keeps half of a 60 Hz frame for the game's own work; medium, whose
  // shadow costs about a quarter of high's, is kept while high would still fit
  // in a whole frame; below that the phone gets low.
  if (highMedianMilliseconds <= 8.0) return 2;
  if (highMedianMilliseconds <= 16.0) return 1;
  return 0;
}

void OptionsQualityProbe::Start() {
  engine::RenderSettings& settings = engine::RenderWorld::Of(engine()).settings;
  before_ = settings.quality;
  settings.quality = engine::RenderQuality::High;
}

void OptionsQualityProbe::Update() {
  engine::RenderWorld& world = engine::RenderWorld::Of(engine());
  elapsedSeconds_ += engine().time().deltaTime();
  if (elapsedSeconds_ > kSettleSeconds && world.framesDrawn > 0)
    drawMilliseconds_.push_back(world.lastDrawMilliseconds);
  if (elapsedSeconds_ < kSettleSeconds + kMeasureSeconds) return;
  engine().Destroy(this);
  if (drawMilliseconds_.empty()) {  // nothing drawn (headless): nothing learnt
    world.settings.quality = before_;
    return;
  }
  auto middle = drawMilliseconds_.begin() + static_cast<std::ptrdiff_t>(drawMilliseconds_.size() / 2);
  std::nth_element(drawMilliseconds_.begin(), middle, drawMilliseconds_.end());
  const int level = Choose(*middle);
  engine::Log::Info("Graphics quality " + std::to_string(level) + " chosen from " +
                    std::to_string(drawMilliseconds_.size()) + " frames of " + std::to_string(*middle) + " ms at high");
  OptionsSettingsStore::StoreGraphicsQuality(level);
  world.settings.quality = static_cast<engine::RenderQuality>(level);
}
