#pragma once
// Vector2: a 2D float vector (UI positions, sizes, touch deltas), a thin value type
// over GLM with the member names the client's code uses.
//
//   engine::Vector2 d = touch - start;
//   if (d.squaredLength() > 25.f) Move(d.normalized());
//   float dist = engine::Vector2::Distance(a, b);
//
// A plain value: copy freely, use on any thread. Default construction gives zero.
// Equality is approximate: two vectors are equal when their squared distance is
// below 1e-10.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>

#include "engine/Math/Scalar.h"

namespace engine {

struct Vector2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  explicit constexpr Vector2(const glm::vec2& v) : x(v.x), y(v.y) {}
  constexpr glm::vec2 ToGlm() const { return {x, y}; }

  static constexpr Vector2 Zero() { return {0.f, 0.f}; }
  static constexpr Vector2 One() { return {1.f, 1.f}; }
  static constexpr Vector2 Up() { return {0.f, 1.f}; }
  static constexpr Vector2 Down() { return {0.f, -1.f}; }
  static constexpr Vector2 Left() { return {-1.f, 0.f}; }
  static constexpr Vector2 Right() { return {1.f, 0.f}; }

  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  float magnitude() const { return glm::length(ToGlm()); }
  constexpr float squaredLength() const { return x * x + y * y; }
  // Zero for vectors too short to normalise, never NaN.
  Vector2 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : Zero();
  }
  void Normalize() { *this = normalized(); }

  static float Dot(Vector2 a, Vector2 b) { return glm::dot(a.ToGlm(), b.ToGlm()); }
  static float Distance(Vector2 a, Vector2 b) { return glm::distance(a.ToGlm(), b.ToGlm()); }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d{target.x - current.x, target.y - current.y};
    const float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.f) return target;
    return {current.x + d.x / dist * maxDistanceDelta, current.y + d.y / dist * maxDistanceDelta};
  }
  // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
  static float Angle(Vector2 from, Vector2 to) {
    const float denom = std::sqrt(from.squaredLength() * to.squaredLength());
    if (denom < 1e-15f) return 0.f;
    return math::Degrees(std::acos(math::Clamp(Dot(from, to) / denom, -1.f, 1.f)));
  }
  // Positive when to lies counter-clockwise of from.
  static float SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * math::Sign(from.x * to.y - from.y * to.x);
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Min(Vector2 a, Vector2 b) { return Vector2(glm::min(a.ToGlm(), b.ToGlm())); }
  static Vector2 Max(Vector2 a, Vector2 b) { return Vector2(glm::max(a.ToGlm(), b.ToGlm())); }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float sq = v.squaredLength();
    if (sq <= maxLength * maxLength) return v;
    const float m = std::sqrt(sq);
    return {v.x / m * maxLength, v.y / m * maxLength};
  }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  Vector2& operator+=(Vector2 b) { return *this = *this + b; }
  Vector2& operator-=(Vector2 b) { return *this = *this - b; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  Vector2& operator/=(float s) { return *this = *this / s; }
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).squaredLength() < 1e-10f; }
};

}  // namespace engine
