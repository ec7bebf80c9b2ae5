#pragma once
// Vector3: a 3D float vector (positions, directions, scales, Euler angles), a thin
// value type over GLM with the member names the client's code uses.
//
// Axes are fixed once for the whole engine: left-handed, +X right, +Y up,
// +Z forward (content from right-handed formats is converted on import, see
// GltfConvert.h).
//
//   engine::Vector3 to = target - position;
//   if (to.squaredLength() < 0.01f) return;
//   position += to.normalized() * speed * dt;
//   float d = engine::Vector3::Distance(a, b);
//
// A plain value: copy freely, use on any thread. Default construction gives zero.
// Equality is approximate: two vectors are equal when their squared distance is
// below 1e-10.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>

#include "engine/Math/Scalar.h"
#include "engine/Math/Vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit constexpr Vector3(Vector2 v, float z_ = 0.f) : x(v.x), y(v.y), z(z_) {}
  explicit constexpr Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr glm::vec3 ToGlm() const { return {x, y, z}; }
  // Drops z.
  explicit constexpr operator Vector2() const { return {x, y}; }
  // No component is a NaN or an infinity: what a record or a script hands in is checked
  // before it reaches physics or navigation.
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }
  static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
  static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; }
  static constexpr Vector3 Back() { return {0.f, 0.f, -1.f}; }
  static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }
  static constexpr Vector3 Down() { return {0.f, -1.f, 0.f}; }
  static constexpr Vector3 Left() { return {-1.f, 0.f, 0.f}; }
  static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return glm::length(ToGlm()); }
  constexpr float squaredLength() const { return x * x + y * y + z * z; }
  // Zero for vectors too short to normalise, never NaN.
  Vector3 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Zero();
  }
  void Normalize() { *this = normalized(); }

  static float Dot(Vector3 a, Vector3 b) { return glm::dot(a.ToGlm(), b.ToGlm()); }
  // In this left-handed frame Cross(forward, right) is up.
  static Vector3 Cross(Vector3 a, Vector3 b) { return Vector3(glm::cross(a.ToGlm(), b.ToGlm())); }
  static float Distance(Vector3 a, Vector3 b) { return glm::distance(a.ToGlm(), b.ToGlm()); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.f) return target;
    return current + d / dist * maxDistanceDelta;
  }
  // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
  static float Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.squaredLength() * to.squaredLength());
    if (denom < 1e-15f) return 0.f;
    return math::Degrees(std::acos(math::Clamp(Dot(from, to) / denom, -1.f, 1.f)));
  }
  // Angle from `from` to `to`, positive when the turn is clockwise seen from the
  // tip of axis (the sense Euler angles use: forward to right about up is +90).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
  }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.squaredLength();
    if (sq < 1e-15f) return Zero();
    return onNormal * (Dot(v, onNormal) / sq);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
  }
  static Vector3 Reflect(Vector3 direction, Vector3 normal) {
    return Vector3(glm::reflect(direction.ToGlm(), normal.ToGlm()));
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Min(Vector3 a, Vector3 b) { return Vector3(glm::min(a.ToGlm(), b.ToGlm())); }
  static Vector3 Max(Vector3 a, Vector3 b) { return Vector3(glm::max(a.ToGlm(), b.ToGlm())); }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.squaredLength();
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
  }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).squaredLength() < 1e-10f; }
};

}  // namespace engine
