#include "engine/Math/Quaternion.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

glm::quat AxisTurn(float degrees, const glm::vec3& unitAxis) {
  return glm::angleAxis(math::Radians(degrees), unitAxis);
}

// Angles read back lie in [0, 360): fold -0 and values that round up to 360 onto 0.
float Wrap360(float degrees) {
  float r = math::Repeat(degrees, 360.f);
  return (r >= 360.f || r == 0.f) ? 0.f : r;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  const glm::quat qy = AxisTurn(y, {0.f, 1.f, 0.f});
  const glm::quat qx = AxisTurn(x, {1.f, 0.f, 0.f});
  const glm::quat qz = AxisTurn(z, {0.f, 0.f, 1.f});
  return Quaternion(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const Vector3 unit = axis.normalized();
  if (unit.squaredLength() == 0.f) return Identity();
  return Quaternion(AxisTurn(angle, unit.ToGlm()));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f.squaredLength() == 0.f) return Identity();
  const Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.squaredLength() == 0.f) return FromToRotation(Vector3::Forward(), f);
  const Vector3 u = Vector3::Cross(f, r);
  // Columns are the rotated right, up and forward axes.
  const glm::mat3 basis(r.ToGlm(), u.ToGlm(), f.ToGlm());
  return Quaternion(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a.squaredLength() == 0.f || b.squaredLength() == 0.f) return Identity();
  const float d = Vector3::Dot(a, b);
  if (d < -1.f + 1e-6f) {
    // Opposite: any perpendicular axis serves; prefer one about up so that a
    // half turn of a horizontal direction stays horizontal.
    Vector3 axis = Vector3::Cross(Vector3::Up(), a);
    if (axis.squaredLength() < 1e-6f) axis = Vector3::Cross(Vector3::Right(), a);
    return AngleAxis(180.f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Quaternion(glm::normalize(glm::quat(1.f + d, c.x, c.y, c.z)));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  // glm::slerp takes the shorter arc.
  return Quaternion(glm::slerp(a.ToGlm(), b.ToGlm(), t));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  glm::quat qb = b.ToGlm();
  if (glm::dot(a.ToGlm(), qb) < 0.f) qb = -qb;
  const glm::quat q = a.ToGlm() * (1.f - t) + qb * t;
  return Quaternion(q).normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, math::Clamp01(t));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.f);
  return d > 1.f - 1e-6f ? 0.f : math::Degrees(2.f * std::acos(d));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.f) return to;
  return SlerpUnclamped(from, to, std::min(1.f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Vector3 Quaternion::eulerDegrees() const {
  // With R = Ry(b) Rx(a) Rz(c): m12 = -sin a, (m02, m22) = cos a (sin b, cos b),
  // (m10, m11) = cos a (sin c, cos c).
  const glm::mat3 m = glm::mat3_cast(normalized().ToGlm());
  auto at = [&](int row, int col) { return m[col][row]; };  // GLM is column-major
  const float sinX = std::clamp(-at(1, 2), -1.f, 1.f);
  float ax = std::asin(sinX);
  float ay;
  float az;
  if (std::fabs(sinX) < 0.99999f) {
    ay = std::atan2(at(0, 2), at(2, 2));
    az = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
    az = 0.f;
    ay = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(math::Degrees(ax)), Wrap360(math::Degrees(ay)), Wrap360(math::Degrees(az))};
}

}  // namespace engine
