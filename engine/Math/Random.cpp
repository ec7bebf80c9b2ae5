#include "engine/Math/Random.h"

#include <cmath>
#include <random>

#include "engine/Math/Scalar.h"

namespace engine {

void Xorshift128::InitState(std::int32_t seed) {
  // Spreads one 32-bit seed over the four words; never all zero.
  constexpr std::uint32_t kMul = 1812433253u;
  s_.x = static_cast<std::uint32_t>(seed);
  s_.y = s_.x * kMul + 1u;
  s_.z = s_.y * kMul + 1u;
  s_.w = s_.z * kMul + 1u;
}

std::uint32_t Xorshift128::NextUInt() {
  const std::uint32_t t = s_.x ^ (s_.x << 11);
  s_.x = s_.y;
  s_.y = s_.z;
  s_.z = s_.w;
  s_.w = s_.w ^ (s_.w >> 19) ^ (t ^ (t >> 8));
  return s_.w;
}

std::int32_t Xorshift128::Range(std::int32_t min, std::int32_t max) {
  if (min == max) return min;
  // 64-bit arithmetic: the span of the full int range does not fit in 32 bits signed.
  const std::int64_t lo = min;
  const std::int64_t hi = max;
  if (lo < hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo);
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(NextUInt() % span));
  }
  const auto span = static_cast<std::uint64_t>(lo - hi);
  return static_cast<std::int32_t>(lo - static_cast<std::int64_t>(NextUInt() % span));
}

float Xorshift128::value() {
  // 23 bits over 2^23 - 1 steps, so both 0 and 1 are reachable exactly.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Xorshift128::Range(float min, float max) {
  const float t = value();
  // Weighted form so that t = 0 and t = 1 give min and max exactly.
  return min * (1.f - t) + max * t;
}

Vector2 Xorshift128::insideUnitCircle() {
  const float angle = value() * 2.f * math::kPi;
  const float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Xorshift128::insideUnitSphere() {
  const float z = Range(-1.f, 1.f);
  const float angle = value() * 2.f * math::kPi;
  const float radius = std::cbrt(value());
  const float ring = std::sqrt(std::fmax(0.f, 1.f - z * z));
  return Vector3(ring * std::cos(angle), ring * std::sin(angle), z) * radius;
}

Xorshift128& Random::Shared() {
  static Xorshift128 shared{static_cast<std::int32_t>(std::random_device{}())};
  return shared;
}

}  // namespace engine
