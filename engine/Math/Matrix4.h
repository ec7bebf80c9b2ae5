#pragma once
// Matrix4: a 4x4 float matrix for poses (translation, rotation, scale) and camera
// projections, on GLM. Points and vectors are columns: M * v, and A * B applies B
// first.
//
// Projections map the engine's left-handed view space (camera at the origin looking
// along +Z, +Y up) to clip space with x, y and z in -1..1 after the divide (near
// plane at z = -1). A camera's view matrix is the inverse of its pose:
//   view = Matrix4::LookAt(eye, target, up).inverse().
//
//   auto pose = engine::Matrix4::TRS(position, rotation, engine::Vector3::One());
//   engine::Vector3 world = pose.MultiplyPoint3x4(local);
//   auto proj = engine::Matrix4::Perspective(60.f, 16.f / 9.f, 0.3f, 1000.f);
//   engine::Vector3 ndc = (proj * view).MultiplyPoint(world);
//
// A plain value: copy freely, use on any thread. Default construction gives the
// zero matrix; use Identity() for "no transform". Elements are read as m(row, col).

#include <glm/mat4x4.hpp>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Vector4.h"

namespace engine {

class Matrix4 {
 public:
  Matrix4() : m_(0.f) {}
  explicit Matrix4(const glm::mat4& m) : m_(m) {}
  // Builds from four columns.
  Matrix4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
      : m_(c0.ToGlm(), c1.ToGlm(), c2.ToGlm(), c3.ToGlm()) {}
  const glm::mat4& ToGlm() const { return m_; }

  static Matrix4 Identity() { return Matrix4(glm::mat4(1.f)); }
  static Matrix4 Zero() { return Matrix4(); }

  /* Elements */
  float operator()(int row, int col) const { return m_[col][row]; }
  float& operator()(int row, int col) { return m_[col][row]; }
  Vector4 GetColumn(int i) const { return Vector4(m_[i]); }
  Vector4 GetRow(int i) const { return {m_[0][i], m_[1][i], m_[2][i], m_[3][i]}; }
  void SetColumn(int i, Vector4 c) { m_[i] = c.ToGlm(); }
  void SetRow(int i, Vector4 r);
  // The translation part of a pose.
  Vector3 GetPosition() const { return {m_[3][0], m_[3][1], m_[3][2]}; }

  /* Construction */
  // Scales first, then rotates, then translates.
  static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4 Translate(Vector3 position);
  static Matrix4 Rotate(Quaternion rotation);
  static Matrix4 Scale(Vector3 scale);
  // The pose of an object at `from` whose forward points at `to` (not a view
  // matrix: invert it for that). Degenerate directions follow LookRotation.
  static Matrix4 LookAt(Vector3 from, Vector3 to, Vector3 up);
  // fieldOfView is the vertical angle in degrees.
  static Matrix4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
  static Matrix4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  /* Operations */
  // The zero matrix when this one cannot be inverted.
  Matrix4 inverse() const;
  Matrix4 transpose() const;
  float determinant() const;
  bool isIdentity() const;
  // Full projective transform, divided by w.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine transform only (faster; right for poses, wrong for projections).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Rotation and scale only: for directions.
  Vector3 MultiplyVector(Vector3 v) const;

  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b) { return Matrix4(a.m_ * b.m_); }
  friend Vector4 operator*(const Matrix4& a, Vector4 v) { return Vector4(a.m_ * v.ToGlm()); }
  // Exact element comparison.
  friend bool operator==(const Matrix4& a, const Matrix4& b) { return a.m_ == b.m_; }

 private:
  glm::mat4 m_;
};

}  // namespace engine
