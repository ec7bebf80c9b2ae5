#include "engine/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AnimationClip::AddEvent(AnimationEvent e) {
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
}

void AnimationClip::ForEachEventIn(double from, double to, bool includeStart,
                                   const std::function<bool(const AnimationEvent&)>& fn) const {
  if (events_.empty() || to < from) return;
  auto inSpan = [&](double t) { return (includeStart ? t >= from : t > from) && t <= to; };
  if (!looping_ || length_ <= 0) {
    for (auto& e : events_) {
      if (inSpan(std::min<double>(e.time, length_)) && !fn(e)) return;
    }
    return;
  }
  // A looping clip passes each event once per loop; a huge step is bounded so that
  // one frame never fires an unbounded number of events.
  const double first = std::floor(from / length_);
  const double last = std::min(std::floor(to / length_), first + 1000.0);
  for (double k = first; k <= last; ++k) {
    for (auto& e : events_) {
      if (e.time > length_) continue;
      if (inSpan(k * length_ + e.time) && !fn(e)) return;
    }
  }
}

}  // namespace engine
