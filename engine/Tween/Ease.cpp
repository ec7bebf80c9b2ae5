/*
 * Maps linear progress to eased progress and gives each curve a printable name. EvaluateEase
 * settles both ends first, then selects a formula that has to hold just strictly between 0 and 1.
 * Many in-out curves are built by InOutOf from their in curve, and the bounce family derives from
 * OutBounce alone. Back and elastic curves leave the 0 to 1 range on the way, so callers must not
 * assume a clamped result.
 */
#include "engine/Tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Overshoot of the Back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
// InOutOf halves its curve's output, which would halve the overshoot too. The larger factor, about
// 2.595, dips to roughly -0.2, and half of that is again about 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness that meet at 1. The first reaches 1 at t = 1/2.75, since
// 7.5625 is 2.75 squared. Each later arc is shifted to its own lowest point and raised: the second
// bottoms out at 0.75 and returns to 1 at t = 2/2.75, because 7.5625 * (0.5/2.75)^2 is 0.25.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out curves from an in curve: the first half runs it, the second mirrors it.
template <class F>
float InOutOf(F in, float t) {
  // Both halves meet at in(1) / 2 = 0.5. For the quadratic, t = 0.25 gives 0.25 / 2 = 0.125 and t
  // = 0.75 gives 1 - 0.125 = 0.875.
  return t < 0.5f ? in(2.f * t) / 2.f : 1.f - in(2.f - 2.f * t) / 2.f;
}

float Power(float t, int n) {
  float r = 1.f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The ends are exact by these two checks, not by the formulas: InExpo at 0 would give 2^-10,
  // about 0.001, and the circular curves would take the root of a negative number beyond 1.
  if (!(t > 0.f)) return 0.f;  // also catches NaN
  if (t >= 1.f) return 1.f;
  // Used as an angle per unit of 10t, so one wave spans 3 units, or 0.3 of the run. The in-out
  // factor works on 20t with 4.5 units, or 0.225 of the run.
  constexpr float elasticPeriod = 2.f * kPi / 3.f;
  constexpr float elasticPeriodInOut = 2.f * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return Power(t, 2);
    // Out curves are the in curve turned by half a turn, 1 - in(1 - t): at t = 0.5 the quadratic
    // gives 1 - 0.25 = 0.75.
    case Ease::OutQuad: return 1.f - Power(1.f - t, 2);
    case Ease::InOutQuad: return InOutOf([](float x) { return Power(x, 2); }, t);
    case Ease::InCubic: return Power(t, 3);
    case Ease::OutCubic: return 1.f - Power(1.f - t, 3);
    case Ease::InOutCubic: return InOutOf([](float x) { return Power(x, 3); }, t);
    case Ease::InQuart: return Power(t, 4);
    case Ease::OutQuart: return 1.f - Power(1.f - t, 4);
    case Ease::InOutQuart: return InOutOf([](float x) { return Power(x, 4); }, t);
    case Ease::InQuint: return Power(t, 5);
    case Ease::OutQuint: return 1.f - Power(1.f - t, 5);
    case Ease::InOutQuint: return InOutOf([](float x) { return Power(x, 5); }, t);
    case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc: return InOutOf([](float x) { return 1.f - std::sqrt(1.f - x * x); }, t);
    case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.f;
      // The same mirroring written out: u is negative, so the cubic term changes sign and the
      // curve passes 1 before settling back.
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return InOutOf([](float x) { return ((kBackInOut + 1.f) * x - kBackInOut) * x * x; }, t);
    case Ease::InElastic:
      // The offset 10.75 sets the phase so that the sine is -1 at t = 1, and the leading minus
      // makes the curve arrive at 1.
      return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * elasticPeriod);
    case Ease::OutElastic: return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * elasticPeriod) + 1.f;
    case Ease::InOutElastic: {
      // One wave serves both halves. At t = 0.5 the angle is -1.125 * 2 pi / 4.5, a quarter turn
      // back, so the sine is -1 and both branches give 0.5.
      const float wave = std::sin((20.f * t - 11.125f) * elasticPeriodInOut);
      return t < 0.5f ? -std::pow(2.f, 20.f * t - 10.f) * wave / 2.f : std::pow(2.f, -20.f * t + 10.f) * wave / 2.f + 1.f;
    }
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutOf([](float x) { return 1.f - OutBounce(1.f - x); }, t);
  }
  // Reached for a value that matches no case, such as a bad cast; the ease then acts as linear.
  return t;
}

// The views point at string literals, so they stay valid for the whole run. Names are spelled like
// the enumerators and have to be kept in step by hand; an unmatched value gives "?".
std::string_view EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
  }
  return "?";
}

}  // namespace engine
