/*
 * Keeps the running impulses in a service of the frame loop and sums their fading sine waves on
 * request. Start times come from Time::time(), so Displacement must be given that same clock.
 */
#include "engine/CameraRig/CameraImpulse.h"

#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CameraImpulseSource::GenerateImpulse() {
  FrameLoop::Current().Service<detail::CameraImpulses>().Add(amplitude, duration, frequency, Time::time());
}

void detail::CameraImpulses::Add(Vector3 amplitude, float duration, float frequency, double now) {
  // An impulse without length is not stored, so it cannot turn IsShaking on.
  if (duration <= 0) return;
  impulses_.push_back({amplitude, duration, frequency, now});
}

Vector3 detail::CameraImpulses::Displacement(double now) {
  constexpr float kTwoPi = 6.28318531f;
  Vector3 sum = Vector3::Zero();
  // Dropping finished impulses first keeps decay from going negative: 0.1 s into a 0.4 s impulse
  // it is 0.75.
  std::erase_if(impulses_, [now](const Impulse& i) { return now - i.start >= i.duration; });
  for (const Impulse& i : impulses_) {
    const float t = static_cast<float>(std::max(0.0, now - i.start));
    const float decay = 1.f - t / i.duration;
    const float phase = kTwoPi * i.frequency * t;
    // Each axis at its own rate, so that the shake is no straight line.
    sum += Vector3(i.amplitude.x * std::sin(phase), i.amplitude.y * std::sin(phase * 1.3f + 1.f),
                   i.amplitude.z * std::sin(phase * 0.7f + 2.f)) *
           decay;
  }
  return sum;
}

}  // namespace engine
