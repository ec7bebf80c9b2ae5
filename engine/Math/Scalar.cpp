/*
 * Advances a damped value one time step, with velocity carried between calls by the caller, and
 * converts single colour channels between gamma and linear space in two inverse functions.
 */
#include "engine/Math/Scalar.h"

#include <algorithm>

namespace engine::math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  // Written as a negation so that a NaN step also returns here, before velocity is touched.
  if (!(deltaTime > 0.f)) return current;
  // Closed-form critically damped spring with a cubic approximation of exp(-x);
  // stable for any step size.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits the gap to close: with current 0, target 100, maxSpeed 1 and smoothTime 0.1, change is
  // -0.1 and the working target becomes 0.1.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.f;
  }
  return output;
}

float GammaToLinearSpace(float value) {
  // Negative input stays on this linear piece, so pow never gets a negative base.
  if (value <= 0.04045f) return value / 12.92f;
  return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToGammaSpace(float value) {
  if (value <= 0.0031308f) return value * 12.92f;
  return 1.055f * std::pow(value, 1.f / 2.4f) - 0.055f;
}

}  // namespace engine::math
