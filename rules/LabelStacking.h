// Name labels that would overlap on screen are stacked: the nearest soldier's
// label stays where it is, and each farther one that overlaps a placed label
// moves up just above it, until none overlap. A pure function of the labels'
// screen boxes, in pixels from the bottom-left.
#pragma once

#include <vector>

namespace LabelStacking {

struct Box {
  float x = 0.0f, y = 0.0f;           // centre
  float width = 0.0f, height = 0.0f;  // size
  float distance = 0.0f;              // from the viewer, metres
};

// The upward shift of each box (in the order given) that leaves no two overlapping.
std::vector<float> Lifts(const std::vector<Box>& boxes, float gap = 2.0f);

}  // namespace LabelStacking
