// The timing of the advertisement between rounds.
#include "rules/RoundEndAd.h"

namespace RoundEndAd {

bool MayOpen(float secondsSinceRoundEnd, float postRoundSecondsLeft, float adSeconds) {
  if (secondsSinceRoundEnd < kResultSeenSeconds) return false;
  return postRoundSecondsLeft - kClearBeforeNextRoundSeconds >= adSeconds;
}

bool MustClose(bool roundRunning, float postRoundSecondsLeft) {
  return roundRunning || postRoundSecondsLeft <= kClearBeforeNextRoundSeconds;
}

}  // namespace RoundEndAd
