/*
 * Checks the scalar helpers against values computed by hand, then the float comparison and the
 * damping on their own. The damping test feeds each result and the same velocity variable back
 * into the next call, as a frame loop would, so it covers the state carried between steps as well
 * as single results.
 */
#include "engine/Math/Scalar.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace engine::math {
namespace {

TEST(Scalar, HelpersGiveHandComputedValues) {
  struct Case {
    const char* what;
    float actual;
    float expected;
  };
  // Angles are not wrapped after interpolation: LerpAngle(350, 10, 0.5) is 350 + 20 * 0.5 = 360,
  // not 0. PingPong(3, 2) repeats over 4, giving 2 - |3 - 2| = 1.
  const Case cases[] = {
      {"Clamp below", Clamp(-2.f, 0.f, 5.f), 0.f},
      {"Clamp above", Clamp(7.f, 0.f, 5.f), 5.f},
      {"Clamp01", Clamp01(1.5f), 1.f},
      {"Lerp clamps t", Lerp(10.f, 20.f, 1.5f), 20.f},
      {"LerpUnclamped", LerpUnclamped(10.f, 20.f, 1.5f), 25.f},
      {"InverseLerp", InverseLerp(10.f, 20.f, 12.5f), 0.25f},
      {"InverseLerp equal ends", InverseLerp(3.f, 3.f, 9.f), 0.f},
      {"Repeat negative", Repeat(-1.f, 360.f), 359.f},
      {"Repeat past length", Repeat(725.f, 360.f), 5.f},
      {"PingPong rising", PingPong(1.5f, 2.f), 1.5f},
      {"PingPong falling", PingPong(3.f, 2.f), 1.f},
      {"DeltaAngle across 0", DeltaAngle(350.f, 10.f), 20.f},
      {"DeltaAngle backwards", DeltaAngle(10.f, 350.f), -20.f},
      {"DeltaAngle half turn", DeltaAngle(0.f, 180.f), 180.f},
      {"LerpAngle shortest way", LerpAngle(350.f, 10.f, 0.5f), 360.f},
      {"MoveTowards step", MoveTowards(0.f, 10.f, 3.f), 3.f},
      {"MoveTowards no overshoot", MoveTowards(9.f, 10.f, 3.f), 10.f},
      {"MoveTowards down", MoveTowards(0.f, -10.f, 4.f), -4.f},
      {"Sign zero", Sign(0.f), 1.f},
      {"Sign negative", Sign(-3.f), -1.f},
      {"Radians", Radians(180.f), kPi},
      {"Degrees", Degrees(kPi / 2), 90.f},
      {"GammaToLinear mid grey", GammaToLinearSpace(0.5f), 0.21404114f},
      {"LinearToGamma inverts", LinearToGammaSpace(GammaToLinearSpace(0.7f)), 0.7f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
}

TEST(Scalar, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Approximately(1.f, 1.f + 5e-7f));
  EXPECT_FALSE(Approximately(1.f, 1.00001f));
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));  // relative: 1e-6 of a million is 1
  EXPECT_TRUE(Approximately(0.f, std::numeric_limits<float>::denorm_min()));
  // Near zero the relative threshold shrinks too: 1e-6 * 1e-30 is far below the difference of
  // 1e-30.
  EXPECT_FALSE(Approximately(0.f, 1e-30f));
}

TEST(Scalar, SmoothDampArrivesWithoutOvershoot) {
  float value = 0.f;
  float velocity = 0.f;
  float previous = value;
  for (int frame = 0; frame < 300; ++frame) {
    // An infinite maxSpeed leaves the distance unclamped; 300 frames of 1/30 cover ten seconds.
    value = SmoothDamp(value, 10.f, velocity, 0.3f, std::numeric_limits<float>::infinity(), 1.f / 30);
    ASSERT_LE(value, 10.f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.f, 1e-3f);
  // maxSpeed caps the first step; no time passing changes nothing.
  velocity = 0.f;
  // The bound is maxSpeed * deltaTime = 0.5. The step itself lands near 0.096, since the working
  // target is only 0.1 away.
  EXPECT_LE(SmoothDamp(0.f, 100.f, velocity, 0.1f, 1.f, 0.5f), 0.5f + 1e-5f);
  velocity = 3.f;
  EXPECT_EQ(SmoothDamp(4.f, 100.f, velocity, 0.1f, 1.f, 0.f), 4.f);
  // Velocity must survive a zero step, or a paused frame would lose the motion.
  EXPECT_EQ(velocity, 3.f);
}

}  // namespace
}  // namespace engine::math
