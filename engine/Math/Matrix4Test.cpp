/*
 * Checks matrices by where they send known points, so the tests hold whatever the element layout.
 * Poses are tested first, then the two projections, and finally a camera that combines an inverted
 * pose with a projection. Most comparisons allow a tolerance, because Matrix4 equality is exact
 * and trigonometry rounds.
 */
#include "engine/Math/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math/MathTestSupport.h"

namespace engine {
namespace {

using mathtest::Near;

TEST(Matrix4, TrsScalesThenRotatesThenTranslates) {
  // The order shows in the result: translating first would scale and turn the 10 as well, ending
  // at (2, 0, -20).
  const Matrix4 m = Matrix4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // (0, 0, 1) -> scaled (0, 0, 2) -> yawed (2, 0, 0) -> moved (12, 0, 0).
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::Forward()), {12, 0, 0}));
  EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::Forward()), {12, 0, 0}));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), {2, 0, 0}));  // no translation
  EXPECT_TRUE(Near(m.GetPosition(), {10, 0, 0}));
}

TEST(Matrix4, InverseRoundTripsPointsAndRefusesSingularMatrices) {
  // The scale factors multiply to 1 * 2 * 0.5 = 1, so the determinant is about 1 and the inverse
  // exists.
  const Matrix4 m = Matrix4::TRS({1, -2, 3}, Quaternion::Euler(30, -60, 15), {1, 2, 0.5f});
  const Matrix4 inv = m.inverse();
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{5, -1, 2}, Vector3{-3, 7, 0.25f}}) {
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
  }
  const Matrix4 product = m * inv;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.f : 0.f, 1e-5f);

  // A zero Y scale flattens space onto a plane, which no matrix can undo.
  EXPECT_EQ(Matrix4::Scale({1, 0, 1}).inverse(), Matrix4::Zero());
}

TEST(Matrix4, PerspectiveMapsTheFrustumOntoTheClipCube) {
  const float fov = 60.f, aspect = 2.f, zNear = 0.5f, zFar = 100.f;
  const Matrix4 p = Matrix4::Perspective(fov, aspect, zNear, zFar);
  // Half of 60 degrees gives about 0.577, so at depth 10 the corner below is near (11.55, 5.77).
  const float halfHeight = std::tan(math::Radians(fov / 2));  // at distance 1
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zNear}).z, -1.f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zFar}).z, 1.f, 1e-4f);
  // The top-right edge of the frustum at depth 10.
  const Vector3 corner = p.MultiplyPoint({10 * halfHeight * aspect, 10 * halfHeight, 10});
  EXPECT_NEAR(corner.x, 1.f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.f, 1e-5f);
  // Back from the cube to view space.
  const Vector3 view{-3, 2, 40};
  // The tolerance is wider because perspective squeezes distant depths: at 40, one unit of depth
  // changes z by only about 0.0006, so rounding errors grow some 1600 times on the way back.
  EXPECT_TRUE(Near(p.inverse().MultiplyPoint(p.MultiplyPoint(view)), view, 1e-3f));
}

TEST(Matrix4, OrthoMapsTheBoxOntoTheClipCube) {
  const Matrix4 o = Matrix4::Ortho(-4, 4, -3, 3, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, 1}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, 11}), {1, 1, 1}));
  // Ortho keeps depth linear, so 6, halfway between 1 and 11, maps to 0.
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), {0, 0, 0}));
  const Vector3 view{1.5f, -2, 9};
  EXPECT_TRUE(Near(o.inverse().MultiplyPoint(o.MultiplyPoint(view)), view));
}

TEST(Matrix4, LookAtIsThePoseFacingTheTargetAndItsInverseTheView) {
  const Vector3 eye{0, 5, -10};
  const Vector3 target{0, 5, 0};
  const Matrix4 pose = Matrix4::LookAt(eye, target, Vector3::Up());
  // Ten units along local forward from z = -10 reaches z = 0, with the eye's height of 5 kept.
  EXPECT_TRUE(Near(pose.MultiplyPoint3x4({0, 0, 10}), target));
  EXPECT_TRUE(Near(pose.MultiplyVector(Vector3::Right()), Vector3::Right()));
  // Seen from the eye the target lies straight ahead, in the middle of the screen.
  const Matrix4 viewProj = Matrix4::Perspective(60, 1, 0.1f, 100) * pose.inverse();
  const Vector3 ndc = viewProj.MultiplyPoint(target);
  EXPECT_NEAR(ndc.x, 0.f, 1e-5f);
  EXPECT_NEAR(ndc.y, 0.f, 1e-5f);
  // In view space this point is (1, 0, 10), which projects to x of about 0.17; a mirrored view
  // would make it negative.
  EXPECT_GT(viewProj.MultiplyPoint({1, 5, 0}).x, 0.f);  // +X is to the right
}

}  // namespace
}  // namespace engine
