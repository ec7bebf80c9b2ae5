#pragma once
// Scalar helpers shared by the vector, quaternion and colour types and by client
// code: clamping, interpolation, angle arithmetic, damping and the engine's float
// comparison. Single precision throughout, angles in degrees unless named Radians.
//
//   float t = engine::math::InverseLerp(10.f, 20.f, value);      // 0..1
//   float yaw = engine::math::LerpAngle(350.f, 10.f, 0.5f);      // 360 (== 0)
//   float v = 0;  // kept by the caller between frames
//   pos = engine::math::SmoothDamp(pos, goal, v, 0.3f, 1e9f, dt);
//
// Pure functions, safe on any thread.

#include <cmath>
#include <limits>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

constexpr float Radians(float degrees) { return degrees * kDeg2Rad; }
constexpr float Degrees(float radians) { return radians * kRad2Deg; }

constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

// Lerp clamps t to 0..1; LerpUnclamped extrapolates.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
  return a == b ? 0.f : Clamp01((value - a) / (b - a));
}

// 1 for zero and positive values, -1 for negative ones (zero counts as positive).
constexpr float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }

// Wraps t into [0, length): Repeat(-1, 360) is 359.
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
  return length - std::fabs(Repeat(t, length * 2.f) - length);
}

// The shortest signed difference from current to target in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.f);
  return delta > 180.f ? delta - 360.f : delta;
}
// Interpolates angles along the shortest way round; t is clamped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Steps current towards target by at most maxDelta, never overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Critically damped spring towards target. velocity is the caller's state between
// calls; maxSpeed caps the speed; a non-positive deltaTime leaves everything as is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime);

// The engine's float comparison: |a - b| below the larger of 1e-6 times the larger
// magnitude and 8 times the smallest positive float.
inline bool Approximately(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) <
         std::fmax(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.f);
}

// sRGB transfer curve, per channel (alpha is not special here).
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

}  // namespace engine::math
