#pragma once
// DelaySecondsOnTime: DelaySeconds (scaled game time, ending in Update) whose frame
// comes when it falls due. The loop paces frames a whole frame time apart, so a plain
// delay ends up to a frame late; this one wakes the loop for its time (no sooner than
// the loop's quarter-period floor), so it ends in the first frame that can see it due.
//
//   auto minimum = engine::DelaySecondsOnTime(2.0, DestroyToken());
//   co_await minimum;
//
// For the few waits a user sits through (a loading screen's minimum, a camera's settling
// before the world shows), not for periodic timers: each one wakes a frame of its own.
// On a manual clock it is DelaySeconds. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

namespace engine {

Task<void> DelaySecondsOnTime(double seconds, CancellationToken ct = {});

// Wakes the current loop for the frame in which `seconds` of game time (unscaled: of
// the loop's unscaled time), counted from the current frame's start, have passed: the
// end of an awaited tween, for one. Nothing on a manual clock.
void WakeFrameWhenDue(double seconds, bool unscaled = false);

}  // namespace engine
