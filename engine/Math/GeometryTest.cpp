// Vectors, colours and the simple shapes: the rules each states in its header.
#include <gtest/gtest.h>

#include "engine/Math/Bounds.h"
#include "engine/Math/Color.h"
#include "engine/Math/MathTestSupport.h"
#include "engine/Math/Plane.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2Int.h"
#include "engine/Math/Vector3Int.h"

namespace engine {
namespace {

using mathtest::Near;

// Equality works on the squared length of the difference, so small errors on several axes add up.
// The Color case shows alpha counting as a fourth channel: 5e-6 squared is 2.5e-11, still under
// the limit.
TEST(Vector3, EqualityMeansSquaredDistanceBelow1e10) {
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000009f));    // 8.1e-11 apart, squared
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.00002f));     // 4e-10
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), Color(0.5f, 0.5f, 0.5f, 1.000005f));
}

TEST(Vector3, AxesAreLeftHanded) {
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  // The third argument sets the sign: forward to right counts as positive about up because
  // Cross(forward, right) is up. Swapping the two directions, or negating the axis, flips it.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.f, 1e-4f);
}

TEST(Vector3, LengthHelpersAndDegenerateVectors) {
  const Vector3 v{3, 4, 12};
  EXPECT_FLOAT_EQ(v.magnitude(), 13.f);
  EXPECT_FLOAT_EQ(v.squaredLength(), 169.f);
  // The two points differ by (3, 4, 12), the same vector as v, hence 13 again.
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 13}), 13.f);
  EXPECT_EQ(v.normalized(), v / 13.f);
  // Callers rely on exact zero here: AngleAxis and LookRotation test the normalised vector's
  // squared length against 0 to detect a missing direction.
  EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::Zero());  // never NaN
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.f);
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), Vector3(0, 0, 4));
  // Only 1 unit remains and the step is 4, so the move stops on the target instead of running on
  // to 13.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4), Vector3(0, 0, 10));
  // The length of the normal must not matter. Used unscaled, Up * 5 would take 2 * 5 * 5 = 50 off
  // y instead of 2.
  EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::Up() * 5.f), Vector3(1, 0, 3));
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2), Vector3(0, 0, 2));
}

TEST(VectorInt, RoundsAndCompares) {
  // Floor goes towards minus infinity: -0.5 gives -1, where a plain cast to int would give 0.
  EXPECT_EQ(Vector3Int::FloorToInt({-0.5f, 1.9f, 20.f}), Vector3Int(-1, 1, 20));
  EXPECT_EQ(Vector2Int::RoundToInt({2.5f, -1.5f}), Vector2Int(2, -2));  // halves to even
  EXPECT_EQ(Vector2Int::CeilToInt({0.1f, -0.1f}), Vector2Int(1, 0));
  EXPECT_EQ(Vector3(Vector3Int(1, 2, 3)), Vector3(1, 2, 3));
}

TEST(Color, EightBitConversionRoundsAndClamps) {
  const Color8 button(76, 190, 230, 255);
  // Dividing by 255 and multiplying back can land slightly below the whole number, so the round
  // trip depends on rounding; truncation could lose a step.
  EXPECT_EQ(button.ToColor().ToColor8(), button);
  // 0.5 * 255 is 127.5, which lround takes away from zero to 128, unlike the halves-to-even rule
  // of Vector2Int::RoundToInt.
  EXPECT_EQ(Color(1.5f, -0.2f, 0.5f, 1.f).ToColor8(), Color8(255, 0, 128, 255));
  // t = 2 is clamped to 1; LerpUnclamped would give 2 in r, g and b.
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.f), Color::White());
  EXPECT_EQ(Color8::Lerp(Color8(0, 0, 0, 0), Color8(255, 255, 255, 255), 0.5f),
            Color8(128, 128, 128, 128));
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.5f).linear().a, 0.5f);  // alpha kept
}

TEST(Rect, ContainsIncludesMinEdgesOnly) {
  // The arguments are x, y, width and height, so the rectangle spans 10..110 by 20..70. Each
  // rejected point below lies on one max edge and is inside on the other axis.
  const Rect r(10, 20, 100, 50);
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({110, 40}));
  EXPECT_FALSE(r.Contains({50, 70}));
  EXPECT_EQ(r.center(), Vector2(60, 45));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
  EXPECT_TRUE(r.Overlaps(Rect(100, 60, 50, 50)));
  EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));  // touching edges only
}

TEST(Bounds, EncapsulateContainsAndIntersects) {
  // The second argument is the full size, and extents is half of it.
  Bounds b(Vector3::Zero(), {2, 2, 2});
  EXPECT_EQ(b.extents, Vector3(1, 1, 1));
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  // The added box spans 4.5 to 5.5 in y, so only the top of b moves; its other sides already
  // enclose it.
  b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
  EXPECT_EQ(b.max(), Vector3(3, 5.5f, 1));

  EXPECT_TRUE(b.Contains({3, 5.5f, 1}));  // faces count
  EXPECT_FALSE(b.Contains({3.01f, 0, 0}));
  // b ends at x = 3. This box starts at 4 - 1 = 3 and the next one at 3.5, leaving a gap.
  EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));   // touching
  EXPECT_FALSE(b.Intersects(Bounds({4.5f, 0, 0}, {2, 2, 2})));
  EXPECT_EQ(b.ClosestPoint({10, 0, 0}), Vector3(3, 0, 0));
}

TEST(Plane, RaycastFindsTheCrossingAheadOnly) {
  const Plane ground(Vector3::Up(), Vector3(0, 1, 0));
  float enter = -1;
  // Normalising makes enter a distance in world units: 10 here, where the raw direction of length
  // 5 would give 2.
  EXPECT_TRUE(ground.Raycast(Ray({0, 11, 0}, {0, -5, 0}), enter));  // direction normalised
  EXPECT_FLOAT_EQ(enter, 10.f);
  // enter is written even when the result is false, so callers must check the return value before
  // using it.
  EXPECT_FALSE(ground.Raycast(Ray({0, 11, 0}, Vector3::Up()), enter));  // behind
  EXPECT_FLOAT_EQ(enter, -10.f);
  EXPECT_FALSE(ground.Raycast(Ray({0, 11, 0}, Vector3::Right()), enter));  // parallel
  EXPECT_EQ(enter, 0.f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 3, 5}), 2.f);
  EXPECT_TRUE(Near(ground.ClosestPointOnPlane({5, 3, 5}), {5, 1, 5}));
  EXPECT_TRUE(Near(Ray({1, 1, 1}, {0, 0, 2}).GetPoint(3), {1, 1, 4}));
}

}  // namespace
}  // namespace engine
