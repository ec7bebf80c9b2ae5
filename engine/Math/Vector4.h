#pragma once
// Vector4: a 4D float vector (shader parameters, homogeneous points, matrix rows and
// columns), a thin value type over GLM.
//
//   engine::Vector4 p(point, 1.f);               // homogeneous point
//   engine::Vector4 clip = projection * p;
//   engine::Vector3 ndc = engine::Vector3(clip) / clip.w;
//
// A plain value: copy freely, use on any thread. Default construction gives zero.
// Equality is approximate: squared distance below 1e-10.

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/Math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 0.f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit constexpr Vector4(Vector3 v, float w_ = 0.f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  explicit constexpr Vector4(const glm::vec4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
  constexpr glm::vec4 ToGlm() const { return {x, y, z, w}; }
  // Drops w.
  explicit constexpr operator Vector3() const { return {x, y, z}; }

  static constexpr Vector4 Zero() { return {0.f, 0.f, 0.f, 0.f}; }
  static constexpr Vector4 One() { return {1.f, 1.f, 1.f, 1.f}; }

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  float magnitude() const { return glm::length(ToGlm()); }
  constexpr float squaredLength() const { return x * x + y * y + z * z + w * w; }
  Vector4 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : Zero();
  }
  void Normalize() { *this = normalized(); }

  static float Dot(Vector4 a, Vector4 b) { return glm::dot(a.ToGlm(), b.ToGlm()); }
  static float Distance(Vector4 a, Vector4 b) { return glm::distance(a.ToGlm(), b.ToGlm()); }
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
  }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }

  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
  friend constexpr Vector4 operator*(float s, Vector4 a) { return a * s; }
  friend constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
  Vector4& operator+=(Vector4 b) { return *this = *this + b; }
  Vector4& operator-=(Vector4 b) { return *this = *this - b; }
  Vector4& operator*=(float s) { return *this = *this * s; }
  friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).squaredLength() < 1e-10f; }
};

}  // namespace engine
