/*
 * Samples keyframe curves at a given time and finds the clip events that a span of play time
 * passes. Sample is a thin wrapper that allocates the buffer SampleInto fills. AddEvent keeps the
 * events sorted, and ForEachEventIn walks them in that order, once per loop for a looping clip, so
 * its callback sees them in play order.
 */
#include "engine/Animation/AnimationClip.h"

#include "engine/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<float> AnimationCurve::Sample(float time) const {
  std::vector<float> out(static_cast<size_t>(components > 0 ? components : 0));
  if (!SampleInto(time, out.data())) return {};
  return out;
}

bool AnimationCurve::SampleInto(float time, float* out) const {
  const size_t n = static_cast<size_t>(components > 0 ? components : 0);
  const size_t keys = times.size();
  const size_t perKey = interpolation == CurveInterpolation::CubicSpline ? 3 * n : n;
  if (n == 0 || keys == 0 || values.size() != keys * perKey) return false;
  // Points at the value proper of key k. A CubicSpline key holds 3 * n floats with its in-tangent
  // first, so there n are skipped.
  auto value = [&](size_t k) { return values.data() + k * perKey + (perKey == n ? 0 : n); };
  auto copyKey = [&](size_t k) { std::copy(value(k), value(k) + n, out); };
  // Negated so that a NaN time also ends here, at the first key.
  if (keys == 1 || !(time > times.front())) {
    copyKey(0);
  } else if (time >= times.back()) {
    copyKey(keys - 1);
  } else {
    // The last key at or before the time: with times 0, 1, 2 and time 1, upper_bound gives index
    // 2, so k is 1. The clamps above guarantee that k + 1 exists.
    const size_t k = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const float t0 = times[k], t1 = times[k + 1], dt = t1 - t0;
    const float u = dt > 0 ? (time - t0) / dt : 0.f;
    const float* a = value(k);
    const float* b = value(k + 1);
    switch (interpolation) {
      case CurveInterpolation::Step:
        copyKey(k);
        break;
      case CurveInterpolation::Linear:
        if (property == AnimatedProperty::Rotation && n == 4) {
          const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
          if (std::fabs(dot) > 0.9995f) {
            // Keys under ~3.6° apart (sampled animation): a normalised lerp differs
            // from the slerp by well under 0.001°, without its acos and sines.
            const float sign = dot < 0 ? -1.f : 1.f;
            for (size_t i = 0; i < 4; ++i) out[i] = a[i] + (sign * b[i] - a[i]) * u;
          } else {
            const Quaternion q = Quaternion::Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, u);
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
          }
        } else {
          for (size_t i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * u;
        }
        break;
      case CurveInterpolation::CubicSpline: {
        // Hermite spline with the tangents scaled by the key interval.
        const float* outTangentA = a + n;
        const float* inTangentB = b - n;
        const float u2 = u * u, u3 = u2 * u;
        // Halfway, at u = 0.5, these are 0.5, 0.125, 0.5 and -0.125.
        const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        for (size_t i = 0; i < n; ++i)
          out[i] = h00 * a[i] + h10 * dt * outTangentA[i] + h01 * b[i] + h11 * dt * inTangentB[i];
        break;
      }
    }
  }
  // Blending can shorten a quaternion, so it is scaled back to unit length here; a zero one is
  // left as it is.
  if (property == AnimatedProperty::Rotation && n == 4) {
    const float len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
    if (len > 0) {
      for (size_t i = 0; i < 4; ++i) out[i] /= len;
    }
  }
  return true;
}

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
      // An event set past the clip's end fires at the end: with a length of 1, one at 1.2 counts
      // as 1.
      if (inSpan(std::min<double>(e.time, length_)) && !fn(e)) return;
    }
    return;
  }
  // A looping clip passes each event once per loop; a huge step is bounded so that
  // one frame never fires an unbounded number of events.
  const double first = std::floor(from / length_);
  const double last = std::min(std::floor(to / length_), first + 1000.0);
  // With length 2 and the span 3.5 to 4.5, k runs over 1 and 2; an event at 0.25 falls on 2.25 and
  // 4.25, and only the second fires.
  for (double k = first; k <= last; ++k) {
    for (auto& e : events_) {
      if (e.time > length_) continue;
      if (inSpan(k * length_ + e.time) && !fn(e)) return;
    }
  }
}

}  // namespace engine
