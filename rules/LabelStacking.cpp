// The stacking of name labels.
#include "rules/LabelStacking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace LabelStacking {

namespace {
bool Overlap(const Box& a, float aLift, const Box& b, float bLift) {
  return std::abs(a.x - b.x) * 2.0f < a.width + b.width &&
         std::abs((a.y + aLift) - (b.y + bLift)) * 2.0f < a.height + b.height;
}
}  // namespace

std::vector<float> Lifts(const std::vector<Box>& boxes, float gap) {
  std::vector<size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return boxes[a].distance < boxes[b].distance; });
  std::vector<float> lifts(boxes.size(), 0.0f);
  std::vector<size_t> placed;
  for (const size_t i : order) {
    // Each move clears one placed label; at most every placed label is cleared once.
    for (size_t tries = 0; tries <= placed.size(); ++tries) {
      const auto hit = std::find_if(placed.begin(), placed.end(),
                                    [&](size_t p) { return Overlap(boxes[i], lifts[i], boxes[p], lifts[p]); });
      if (hit == placed.end()) break;
      const Box& below = boxes[*hit];
      lifts[i] = below.y + lifts[*hit] + (below.height + boxes[i].height) / 2.0f + gap - boxes[i].y;
    }
    placed.push_back(i);
  }
  return lifts;
}

}  // namespace LabelStacking
