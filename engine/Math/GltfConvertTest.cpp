/*
 * Checks the glTF conversions against the engine's own rotation and matrix math, not just against
 * copied formulas. Rotations and matrices are converted, then compared with the result of
 * converting their inputs or outputs instead. Agreement means a node and its vertices can be
 * converted separately and still fit together.
 */
#include "engine/Math/GltfConvert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math/MathTestSupport.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

TEST(GltfConvert, PositionNegatesX) {
  EXPECT_EQ(ConvertGltfPosition({1, 2, 3}), Vector3(-1, 2, 3));
}

TEST(GltfConvert, RotationAboutUpTurnsTheOtherWay) {
  // +90 about Y in glTF turns its +Z into +X, which lands on the engine's -X.
  const float h = std::sqrt(0.5f);
  // A quaternion holds the sine and cosine of half the angle, and sqrt(0.5) is both for 45
  // degrees. Negating y gives (0, -h, 0, h), a turn of -90.
  const Quaternion engineRotation = ConvertGltfRotation({0, h, 0, h});
  EXPECT_TRUE(SameRotation(engineRotation, Quaternion::Euler(0, -90, 0)));
  EXPECT_TRUE(Near(engineRotation * Vector3::Forward(), Vector3::Left()));
}

TEST(GltfConvert, ConvertedRotationActsOnConvertedPoints) {
  // Rotations built with glTF's math, on glTF points.
  const Quaternion gltfRotations[] = {Quaternion::AngleAxis(37, {1, 2, 3}),
                                      Quaternion::AngleAxis(-120, {0, 0, 1}),
                                      Quaternion::AngleAxis(75, {1, 0, 0})};
  const Vector3 point{0.3f, -1.2f, 2.5f};
  for (const Quaternion& q : gltfRotations) {
    EXPECT_TRUE(Near(ConvertGltfRotation(q) * ConvertGltfPosition(point),
                     ConvertGltfPosition(q * point)));
  }
}

TEST(GltfConvert, MatrixMatchesTheConvertedTrs) {
  const Vector3 t{1, 2, 3};
  const Quaternion r = Quaternion::AngleAxis(50, {0.2f, 1, -0.4f});
  const Vector3 s{1, 2, 3};
  const Matrix4 converted = ConvertGltfMatrix(Matrix4::TRS(t, r, s));
  // The scale goes in unchanged: negating both row 0 and column 0 leaves the diagonal alone.
  const Matrix4 expected = Matrix4::TRS(ConvertGltfPosition(t), ConvertGltfRotation(r), s);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(converted(row, col), expected(row, col), 1e-5f);
  // Exact comparison works here because converting twice only flips signs, which loses no
  // precision.
  EXPECT_EQ(ConvertGltfMatrix(converted), Matrix4::TRS(t, r, s));  // its own inverse
}

}  // namespace
}  // namespace engine
