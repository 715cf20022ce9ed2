// OptionsQualityProbe: chooses the graphics quality from the first seconds of a
// map when the player has not chosen one: it draws at the high level, measures
// how long the renderer takes over each frame, and keeps the highest level whose
// cost leaves the frame its room (Choose), stored like a choice made in the options.
//
// Added to a map scene when no level is stored and the engine draws; removes
// itself when done. Frame thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderQuality.h"

class OptionsQualityProbe : public engine::Component {
 public:
  static constexpr float kSettleSeconds = 1.0f;   // uploads and the first shadow map, not measured
  static constexpr float kMeasureSeconds = 2.0f;  // then measured

  // The level (0 low .. 2 high) for the median draw time of frames drawn at the high level, milliseconds.
  static int Choose(double highMedianMilliseconds);

  void Start() override;
  void Update() override;

 private:
  float elapsedSeconds_ = 0.0f;
  engine::RenderQuality before_ = engine::RenderQuality::Low;
  std::vector<double> drawMilliseconds_;
};
