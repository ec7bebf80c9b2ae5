#include "engine/Math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

using State = Xorshift128::State;

// A state whose next output is `out`: with x = 0 the step reduces to
// w' = w ^ (w >> 19), which w = out ^ (out >> 19) inverts.
State StateYielding(std::uint32_t out) { return {0u, 1u, 2u, out ^ (out >> 19)}; }

TEST(Random, MatchesMarsagliasPublishedSequence) {
  Xorshift128 rng(State{123456789u, 362436069u, 521288629u, 88675123u});
  const std::uint32_t published[] = {3701687786u, 458299110u, 2500872618u, 3633119408u,
                                     516391518u,  2377269574u, 2599949379u, 717229868u,
                                     137866584u,  395339113u};
  for (std::uint32_t expected : published) EXPECT_EQ(rng.NextUInt(), expected);
}

TEST(Random, SeedSpreadsOverTheFourWords) {
  // Every client must derive the same state from a shared seed.
  EXPECT_EQ(Xorshift128(0).state(), (State{0u, 1u, 1812433254u, 1900727103u}));
  EXPECT_EQ(Xorshift128(1).state(), (State{1u, 1812433254u, 1900727103u, 3690981084u}));
  EXPECT_EQ(Xorshift128(-1).state(), (State{4294967295u, 2482534044u, 1724139405u, 110473122u}));
}

TEST(Random, SavedStateReplaysTheSameDraws) {
  Random::InitState(42);
  Random::Range(0, 10);
  const Random::State saved = Random::state();
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::Range(-1.f, 1.f));
  Random::SetState(saved);
  for (float v : first) EXPECT_EQ(Random::Range(-1.f, 1.f), v);
}

TEST(Random, InstancesAndTheSharedGeneratorDoNotDisturbEachOther) {
  Random::InitState(7);
  const int sharedFirst = Random::Range(0, 1000000);
  const int sharedSecond = Random::Range(0, 1000000);

  Random::InitState(7);
  Xorshift128 a(99), b(99);
  EXPECT_EQ(Random::Range(0, 1000000), sharedFirst);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.Range(0, 1 << 30), b.Range(0, 1 << 30));
  EXPECT_EQ(Random::Range(0, 1000000), sharedSecond);
  // Seeding with the shared generator's seed gives the shared sequence.
  Xorshift128 c(7);
  EXPECT_EQ(c.Range(0, 1000000), sharedFirst);
}

TEST(Random, IntegerRangeExcludesItsUpperBound) {
  Xorshift128 rng(2024);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(rng.Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(rng.Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const int r = rng.Range(10, -10);  // reversed: (-10, 10]
    EXPECT_GT(r, -10);
    EXPECT_LE(r, 10);
  }
  // The full int range: the largest output lands just below INT_MAX, never on it.
  rng.SetState(StateYielding(0xFFFFFFFEu));
  EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), INT_MAX - 1);
  rng.SetState(StateYielding(0u));
  EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), INT_MIN);
}

TEST(Random, FloatRangeReachesBothEndsExactly) {
  struct Case {
    std::uint32_t output;
    float min, max, expected;
  };
  const Case cases[] = {
      {0x007FFFFFu, 0.f, 1.f, 1.f},               // all 23 low bits set: the top
      {0xFF800000u, 0.f, 1.f, 0.f},               // none set: the bottom
      {0x007FFFFFu, 2.f, 5.f, 5.f},
      {0x00000000u, 2.f, 5.f, 2.f},
      {0x007FFFFFu, 0.f, 4294967296.f, 4294967296.f},
      {0x007FFFFFu, 5.f, -5.f, -5.f},             // either order
  };
  Xorshift128 rng(0);
  for (const Case& c : cases) {
    rng.SetState(StateYielding(c.output));
    EXPECT_EQ(rng.Range(c.min, c.max), c.expected) << std::hex << c.output;
  }
  for (int i = 0; i < 1000; ++i) {
    const float v = rng.value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
}

TEST(Random, PointsInsideTheUnitCircleAndSphere) {
  Xorshift128 rng(5);
  float farthest = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vector2 p = rng.insideUnitCircle();
    const Vector3 q = rng.insideUnitSphere();
    ASSERT_LE(p.squaredLength(), 1.f + 1e-6f);
    ASSERT_LE(q.squaredLength(), 1.f + 1e-6f);
    farthest = std::max(farthest, q.squaredLength());
  }
  EXPECT_GT(farthest, 0.9f);  // fills the ball, not a shell near the centre
}

}  // namespace
}  // namespace engine
