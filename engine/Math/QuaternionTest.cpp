#include "engine/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math/MathTestSupport.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

const float kHalf = std::sqrt(0.5f);  // sin 45 = cos 45

// Directions worked out by hand with Rx(a) = [1 0 0; 0 ca -sa; 0 sa ca],
// Ry(b) = [cb 0 sb; 0 1 0; -sb 0 cb], Rz(c) = [cc -sc 0; sc cc 0; 0 0 1] and
// Euler(x, y, z) = Ry * Rx * Rz.
struct TurnCase {
  const char* name;
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class EulerTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EulerTurns, TurnDirectionsAsComputedByHand) {
  const TurnCase& c = GetParam();
  EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Quaternion, EulerTurns,
    ::testing::Values(
        TurnCase{"yaw 90 turns forward into right", {0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        TurnCase{"yaw 90 turns right into back", {0, 90, 0}, Vector3::Right(), Vector3::Back()},
        TurnCase{"pitch 90 turns forward into down", {90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        TurnCase{"pitch 90 turns up into forward", {90, 0, 0}, Vector3::Up(), Vector3::Forward()},
        TurnCase{"roll 90 turns right into up", {0, 0, 90}, Vector3::Right(), Vector3::Up()},
        TurnCase{"yaw 30", {0, 30, 0}, Vector3::Forward(), {0.5f, 0, std::sqrt(3.f) / 2}},
        TurnCase{"yaw 45 pitch 45", {45, 45, 0}, Vector3::Forward(), {0.5f, -kHalf, 0.5f}},
        // Z first, then X, then Y: right -Rz-> up -Rx-> forward -Ry-> right.
        TurnCase{"all three: right stays right", {90, 90, 90}, Vector3::Right(), Vector3::Right()},
        // up -Rz-> left -Rx-> left -Ry-> forward.
        TurnCase{"all three: up becomes forward", {90, 90, 90}, Vector3::Up(), Vector3::Forward()},
        TurnCase{"all three: forward becomes down", {90, 90, 90}, Vector3::Forward(), Vector3::Down()},
        // right -Rz-> up -Rx-> forward; had X come first, right would become up.
        TurnCase{"roll before pitch", {90, 0, 90}, Vector3::Right(), Vector3::Forward()}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Quaternion, EulerIsTheProductOfAxisTurnsYThenXThenZ) {
  const Quaternion expected = Quaternion::AngleAxis(-70.f, Vector3::Up()) *
                              Quaternion::AngleAxis(25.f, Vector3::Right()) *
                              Quaternion::AngleAxis(130.f, Vector3::Forward());
  EXPECT_TRUE(SameRotation(Quaternion::Euler(25.f, -70.f, 130.f), expected));
}

struct ReadBackCase {
  Vector3 given;
  Vector3 readBack;
};

TEST(Quaternion, EulerDegreesReadBackInZeroTo360) {
  const ReadBackCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{45, 200, 300}, {45, 200, 300}},
      // Past straight down: the same rotation read with x in -90..90.
      {{100, 0, 0}, {80, 180, 180}},
      // Straight down: yaw and roll share an axis and all of it reads back as yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 0, 40}, {270, 40, 0}},
  };
  for (const auto& c : cases) {
    const Vector3 e = Quaternion::Euler(c.given).eulerDegrees();
    EXPECT_TRUE(Near(e, c.readBack, 2e-2f)) << ::testing::PrintToString(c.given);
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.f);
      EXPECT_LT(a, 360.f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.given)));
  }
}

TEST(Quaternion, LookRotationFacesForwardWithUpKeptUpright) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right()).eulerDegrees(), {0, 90, 0}));
  EXPECT_TRUE(Near(Quaternion::LookRotation({1, 0, 1}).eulerDegrees(), {0, 45, 0}));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()).eulerDegrees(),
                   {90, 0, 0}));
  // An up of +X rolls the view: Rz(-90) turns up into right.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()).eulerDegrees(),
                   {0, 0, 270}));

  const Vector3 dir = Vector3(3, 2, -4).normalized();
  const Quaternion q = Quaternion::LookRotation(dir * 5.f);
  EXPECT_TRUE(Near(q * Vector3::Forward(), dir));
  EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.f, 1e-5f);  // no roll
  EXPECT_GT((q * Vector3::Up()).y, 0.f);
}

TEST(Quaternion, LookRotationSurvivesDegenerateInput) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
  // Up parallel to forward: still faces the direction, never NaN.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoAnother) {
  const Vector3 pairs[][2] = {{Vector3::Forward(), Vector3::Right()},
                              {{1, 2, 3}, {-2, 0.5f, 1}},
                              {Vector3::Forward(), Vector3::Back()},  // opposite
                              {Vector3::Up(), Vector3::Down()},
                              {Vector3::Right(), Vector3::Right() * 3.f}};
  for (const auto& p : pairs) {
    EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized()))
        << ::testing::PrintToString(p[0]) << " -> " << ::testing::PrintToString(p[1]);
  }
}

TEST(Quaternion, InterpolationFollowsTheShorterArc) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.f), b));  // clamped
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // -b is the same rotation as b; the halfway point is still 45 degrees.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), to, 30.f),
                           Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), to, 120.f), to));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), to), 90.f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(to, to), 0.f, 1e-6f);
}

TEST(Quaternion, InverseUndoesAndProductsApplyRightOperandFirst) {
  const Quaternion q = Quaternion::Euler(20, 50, -35);
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  const Quaternion pitch = Quaternion::Euler(90, 0, 0);
  // Pitch first turns forward down; yawing down leaves it down.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));
}

TEST(Quaternion, DefaultIsAllZeroAndZeroNormalisesToIdentity) {
  const Quaternion q;
  EXPECT_EQ(q.w, 0.f);
  EXPECT_TRUE(SameRotation(q.normalized(), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30.f, Vector3::Zero()), Quaternion::Identity()));
}

}  // namespace
}  // namespace engine
