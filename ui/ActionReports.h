// One text line of the heads-up display drawn twice: the text and a shadow copy
// behind it (kill-feed rows, the respawn countdown, the buy and refill hints).
#pragma once

#include <string>

#include "engine/core/Handle.h"

namespace engine {
class Text;
}

struct ActionReports {
  engine::Handle<engine::Text> mainText;
  engine::Handle<engine::Text> textShadow;

  // Sets both texts (either may be missing).
  void SetBoth(const std::string& text) const;
};
