// The reward of a rewarded advertisement watched to the end.
#pragma once

#include <string>

struct AdReward {
  std::string Type;  // e.g. "Cash"
  double Amount = 0.0;
};
