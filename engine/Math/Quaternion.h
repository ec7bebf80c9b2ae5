#pragma once
// Quaternion: a rotation, stored as x, y, z, w (the order records and the wire use),
// with the construction and interpolation helpers the client's code calls. The math
// is GLM's.
//
// Conventions, fixed for the whole engine (left-handed, +Y up, +Z forward):
// - Euler angles are degrees applied Z first, then X, then Y: Euler(x, y, z) is
//   AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// - A positive angle about an axis turns clockwise seen from the axis tip:
//   Euler(0, 90, 0) turns forward into right, Euler(90, 0, 0) turns forward into down.
// - eulerDegrees() reads back in 0..360 with x taken from -90..90 (so Euler(100, 0, 0)
//   reads back as (80, 180, 180): the same rotation).
//
//   auto q = engine::Quaternion::Euler(0.f, yaw, 0.f);
//   engine::Vector3 ahead = q * engine::Vector3::Forward();
//   auto face = engine::Quaternion::LookRotation(target - position);
//   rotation = engine::Quaternion::RotateTowards(rotation, face, 90.f * dt);
//
// A plain value: copy freely, use on any thread. Default construction gives the
// all-zero quaternion, as a record field written before it is set; use Identity()
// for "no rotation". Equality means nearly the same four numbers (dot > 1 - 1e-6).

#include <glm/gtc/quaternion.hpp>

#include "engine/Math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 0.f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit constexpr Quaternion(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
  glm::quat ToGlm() const { return glm::quat(w, x, y, z); }

  static constexpr Quaternion Identity() { return {0.f, 0.f, 0.f, 1.f}; }

  /* Construction */
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
  // angle in degrees; the axis need not be unit length (zero gives identity).
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // The rotation whose forward is `forward` and whose up is as close to `up` as
  // possible. A zero forward gives identity; an up parallel to forward falls back to
  // the shortest turn from +Z to forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // The shortest rotation turning direction `from` into direction `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  /* Interpolation */
  // Spherical, along the shorter arc; t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear, along the shorter arc; t clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta degrees.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  /* Queries */
  static float Dot(Quaternion a, Quaternion b) { return glm::dot(a.ToGlm(), b.ToGlm()); }
  // Angle in degrees between two rotations, 0..180.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion Inverse(Quaternion q) { return Quaternion(glm::inverse(q.ToGlm())); }
  static Quaternion Normalize(Quaternion q) { return q.normalized(); }
  // Identity for a zero quaternion, never NaN.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  // Degrees, each in [0, 360).
  Vector3 eulerDegrees() const;

  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return Quaternion(a.ToGlm() * b.ToGlm());
  }
  friend Vector3 operator*(Quaternion q, Vector3 v) { return Vector3(q.ToGlm() * v.ToGlm()); }
  Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
  friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.f - 1e-6f; }
};

}  // namespace engine
