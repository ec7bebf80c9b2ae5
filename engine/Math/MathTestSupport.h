#pragma once
// Test-only: lets GoogleTest print the math types in failure messages and compare
// them with a tolerance. Include from *Test.cpp files only.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/Math/Color.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace engine {

inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace mathtest {

// Components within tol; for results of trigonometry, where == (1e-10 squared
// distance) is tighter than float rounding of sines allows.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not near "
                                       << ::testing::PrintToString(expected);
}

// The same rotation (q and -q included).
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float tol = 1e-4f) {
  if (std::fabs(Quaternion::Dot(actual, expected)) >= 1.f - tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual)
                                       << " is not the rotation "
                                       << ::testing::PrintToString(expected);
}

}  // namespace mathtest
}  // namespace engine
