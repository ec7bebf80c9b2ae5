/*
 * Builds pose and projection matrices through GLM and applies them to points and directions. TRS
 * multiplies the three single-purpose builders together, and LookAt feeds it a rotation from
 * Quaternion::LookRotation with unit scale. The multiply methods differ in how much of the matrix
 * they use, so the choice between them depends on whether it holds a projection.
 */
#include "engine/Math/Matrix4.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

void Matrix4::SetRow(int i, Vector4 r) {
  // GLM's first index picks the column, so a row is written across all four columns.
  m_[0][i] = r.x;
  m_[1][i] = r.y;
  m_[2][i] = r.z;
  m_[3][i] = r.w;
}

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  return Translate(position) * Rotate(rotation) * Scale(scale);
}

Matrix4 Matrix4::Translate(Vector3 position) {
  return Matrix4(glm::translate(glm::mat4(1.f), position.ToGlm()));
}

Matrix4 Matrix4::Rotate(Quaternion rotation) {
  // A quaternion whose length is not 1 would distort the matrix, so it is normalised first; an
  // all-zero one yields no rotation.
  return Matrix4(glm::mat4_cast(rotation.normalized().ToGlm()));
}

Matrix4 Matrix4::Scale(Vector3 scale) {
  return Matrix4(glm::scale(glm::mat4(1.f), scale.ToGlm()));
}

Matrix4 Matrix4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4 Matrix4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
  return Matrix4(glm::perspectiveLH_NO(math::Radians(fieldOfView), aspect, zNear, zFar));
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  return Matrix4(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4 Matrix4::inverse() const {
  // Only a determinant of exactly 0 is refused; it would otherwise be divided by.
  if (determinant() == 0.f) return Matrix4();
  return Matrix4(glm::inverse(m_));
}

Matrix4 Matrix4::transpose() const { return Matrix4(glm::transpose(m_)); }

float Matrix4::determinant() const { return glm::determinant(m_); }

bool Matrix4::isIdentity() const { return m_ == glm::mat4(1.f); }

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  const glm::vec4 r = m_ * glm::vec4(p.ToGlm(), 1.f);
  // w stays 1 for a pose, but equals the view depth after Perspective.
  return Vector3(glm::vec3(r) / r.w);
}

Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
  return Vector3(glm::mat3(m_) * p.ToGlm() + glm::vec3(m_[3]));
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const { return Vector3(glm::mat3(m_) * v.ToGlm()); }

}  // namespace engine
