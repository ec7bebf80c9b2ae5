#include "engine/Tween/Ease.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace engine;

namespace {

struct EaseCase {
  Ease ease;
  float atQuarter;  // value at t = 0.25
  float atHalf;     // value at t = 0.5
};

// Hand-computed from the closed forms (Back: s = 1.70158, in-out s × 1.525;
// Elastic: period 0.3, in-out 0.45; Bounce: 7.5625 / 2.75).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.07612047f, 0.29289322f},
    {Ease::OutSine, 0.38268343f, 0.70710678f},
    {Ease::InOutSine, 0.14644661f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953125f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055242717f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.03175416f, 0.1339746f},
    {Ease::OutCirc, 0.66143783f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InBack, -0.06413656f, -0.0876975f},
    {Ease::OutBack, 0.81740969f, 1.0876975f},
    {Ease::InOutBack, -0.09968184f, 0.5f},
    {Ease::InElastic, -0.0055242717f, -0.015625f},
    {Ease::OutElastic, 0.91161165f, 1.015625f},
    {Ease::InOutElastic, 0.01196944f, 0.5f},
    {Ease::InBounce, 0.02734375f, 0.234375f},
    {Ease::OutBounce, 0.47265625f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

}  // namespace

TEST(EaseTest, EveryEaseMatchesItsCurveAtKnownPoints) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    EXPECT_EQ(EvaluateEase(c.ease, 0.f), 0.f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.f), 1.f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.atQuarter, 2e-6f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 2e-6f);
  }
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
  EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.f);
  EXPECT_EQ(EvaluateEase(Ease::InElastic, 1.5f), 1.f);
  EXPECT_EQ(EvaluateEase(Ease::OutQuad, std::numeric_limits<float>::quiet_NaN()), 0.f);
}
