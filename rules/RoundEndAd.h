// When the advertisement between rounds may open and when it must be gone: it
// waits until the result banner has been on screen a while, opens only when it
// can run to its end with time to spare, and closes before the next round
// starts. Pure functions of the post-round clock.
#pragma once

namespace RoundEndAd {

// Seconds the result banner is on screen before an advertisement may take over.
inline constexpr float kResultSeenSeconds = 4.0f;
// Seconds of the post-round phase kept clear of the advertisement at its end, so
// the player is back in the game view when the next round starts.
inline constexpr float kClearBeforeNextRoundSeconds = 2.0f;

// True when an advertisement of adSeconds may open now, secondsSinceRoundEnd
// into the post-round phase with postRoundSecondsLeft to go.
bool MayOpen(float secondsSinceRoundEnd, float postRoundSecondsLeft, float adSeconds);
// True when an open advertisement must close now: the round runs again, or the
// post-round phase is within its clear seconds of the end.
bool MustClose(bool roundRunning, float postRoundSecondsLeft);

}  // namespace RoundEndAd
