#include "engine/Async/DelayOnTime.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

void WakeFrameWhenDue(double seconds, bool unscaled) {
  FrameLoop& loop = FrameLoop::Current();
  const TimeState& time = loop.Time();
  const double scale = unscaled ? 1.0 : time.timeScale;
  if (!loop.GetClock().IsReal() || !(seconds > 0) || !std::isfinite(seconds) || !(scale > 0)) return;
  // Counted from the current frame's start, which lies this far back; a little past the
  // time, so that the woken frame does not start just short of it.
  const double sinceFrameStart = std::max(0.0, loop.GetClock().Now() - time.realtimeSinceStartup);
  const double wait = seconds / scale - sinceFrameStart + 0.0005;
  using Steady = std::chrono::steady_clock;
  loop.WakeAt(Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(wait)));
}

Task<void> DelaySecondsOnTime(double seconds, CancellationToken ct) {
  WakeFrameWhenDue(seconds);
  return DelaySeconds(seconds, std::move(ct));
}

}  // namespace engine
