// One line of the kill feed: left text, action, right text, their colours and
// the seconds it has left to live.
#pragma once

#include <string>

#include "engine/math/Color.h"

struct ActionReport {
  std::string leftText;
  std::string middleText;
  std::string rightText;
  engine::Color leftTextColor;
  engine::Color rightTextColor;
  float timer = 15.0f;
};
