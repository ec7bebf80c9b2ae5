// The kunai game's shared rules: the cycle marks, the day's stage order and the
// ten-minute target seed, which every client must compute alike.
#include "Core/Games/Kunai/KunaiGameRules.h"

#include "Core/World/Gimmick/Markers/MyRandom.h"

#include "engine/Text/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace hv::kunai {
namespace {

// Fields left out mean midnight, so Utc(2026, 1, 1) is the first instant of that year.
int64_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return engine::DateTime::FromUtcFields(y, mo, d, h, mi, s).UnixMilliseconds();
}

TEST(KunaiGameRulesTest, TheCycleCountsWholeSecondsFromTheFirstOfJanuary) {
  const int64_t epoch = ReferenceTimeMs(Utc(2026, 7, 9, 12, 34, 56));
  EXPECT_EQ(epoch, Utc(2026, 1, 1));
  struct Case {
    int64_t now;
    int32_t loop;
    int32_t elapsed;
    int32_t rest;
  };
  // The rest is the cycle length less the elapsed whole seconds: 20.999 s counts as 20 and leaves
  // 10 of 30. 1 March 10:00 is 5133600 s after the epoch, exactly 171120 cycles of 30. The last
  // case lies 10 s before the epoch, where a plain remainder would be -10; the reading has to wrap
  // to 20 so that the cycle has no gap.
  const Case cases[] = {
      {Utc(2026, 1, 1, 0, 0, 20) + 999, 30, 20, 10},
      {Utc(2026, 1, 1, 0, 0, 25), 30, 25, 5},
      {Utc(2026, 3, 1, 10, 0, 0), 30, 0, 0},       // a whole number of cycles
      {Utc(2026, 3, 1, 10, 0, 59), 60, 59, 1},
      {Utc(2025, 12, 31, 23, 59, 50), 30, 20, 10},  // a clock set back before the epoch
  };
  for (const Case& c : cases) {
    const CycleReading r = ReadCycle(epoch, c.now, c.loop);
    EXPECT_EQ(r.elapsed, c.elapsed) << c.now;
    EXPECT_EQ(r.restTimeForGameStart, c.rest) << c.now;
  }
}

TEST(KunaiGameRulesTest, CycleMarksMoveTheStateOnlyOnTheirSecondAndWithTheLineAsTheySay) {
  struct Case {
    State state;
    int32_t elapsed;
    int32_t loop;
    bool beyond;
    std::optional<State> next;
  };
  // The marks lie 10 s and 5 s before the end of the cycle: 20 and 25 for a 30-second one. In a
  // 7-second cycle the countdown falls on 2, while stand-by would fall on -3 and so never comes.
  const Case cases[] = {
      {State::Ready, 20, 30, true, State::StandBy},
      {State::Ready, 20, 30, false, std::nullopt},
      {State::CountDown, 20, 30, true, std::nullopt},
      {State::Ready, 25, 30, false, State::CountDown},
      {State::StandBy, 25, 30, false, State::CountDown},
      {State::Ready, 25, 30, true, std::nullopt},  // beyond the line: misses this cycle
      {State::CountDown, 0, 30, false, State::StartGame},
      {State::CountDown, 0, 30, true, State::StartGame},
      {State::Ready, 0, 30, false, std::nullopt},
      {State::WaitThrowing, 25, 30, false, std::nullopt},
      {State::Ready, 0, 7, true, std::nullopt},
      {State::Ready, 2, 7, false, State::CountDown},  // 7 s: a countdown, no stand-by mark
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CycleStep(c.state, c.elapsed, c.loop, c.beyond), c.next)
        << static_cast<int>(c.state) << " at " << c.elapsed << " of " << c.loop;
  }
  // Below 5 s no second of the cycle is a countdown mark.
  for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(CycleStep(State::Ready, e, 4, false), std::nullopt) << e;
}

TEST(KunaiGameRulesTest, TheStageOrderIsTheDaysInTokyoAndTurnsAtFifteenHundredUtc) {
  // Tokyo is nine hours ahead of UTC, so 14:59:59 UTC is 23:59:59 there and one second later the
  // date is the 15th. The seed is that date written as one number, year first.
  EXPECT_EQ(StageSeed(Utc(2026, 1, 14, 14, 59, 59)), 20260114);
  EXPECT_EQ(StageSeed(Utc(2026, 1, 14, 15, 0, 0)), 20260115);
  EXPECT_EQ(StageSeed(Utc(2026, 12, 31, 15, 0, 0)), 20270101);

  const auto before = StageOrder(Utc(2026, 1, 14, 14, 59), 8, 8, true);
  // 15:01 UTC on the 13th is 00:01 on the 14th in Tokyo, and 14:59 UTC on the 14th is 23:59 of
  // that same day, so both calls share a seed.
  const auto sameDay = StageOrder(Utc(2026, 1, 13, 15, 1), 8, 8, true);
  const auto after = StageOrder(Utc(2026, 1, 14, 15, 1), 8, 8, true);
  EXPECT_EQ(before, sameDay) << "one Tokyo day, one order";
  EXPECT_NE(before, after);
  auto sorted = before;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7})) << "a permutation of the pool";

  // The order is the pool sorted by one key each, drawn in pool order.
  MyRandom random(20260114);
  // This rebuilds the keys from the seed of the 14th by hand. One draw per stage in pool order is
  // part of the rule: one more or one fewer draw would give clients different orders for the same
  // day.
  std::vector<std::pair<int32_t, int32_t>> keys;
  for (int32_t i = 0; i < 8; ++i) {
    keys.emplace_back(random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()), i);
  }
  // Just the key is compared, so the stable sort keeps equal keys in pool order.
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
  EXPECT_EQ(before.front(), keys.front().second);

  // Without shuffling the list is the first stages of the pool, cut to the smaller of pool and
  // waves: 5 and 3 give three stages, 2 and 5 give two. The list can therefore be shorter than the
  // number of waves.
  EXPECT_EQ(StageOrder(Utc(2026, 1, 14), 5, 3, false), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(StageOrder(Utc(2026, 1, 14), 2, 5, false), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(StageOrder(Utc(2026, 1, 14), 5, 3, true).size(), 3u);
  EXPECT_TRUE(StageOrder(Utc(2026, 1, 14), 5, 0, true).empty());
  // Mode 4 ignores the clock, the pool of 3 and the 2 waves and yields its own ten stages.
  EXPECT_EQ(StageOrderForDebugMode(4, 0, 3, 2, true),
            (std::vector<int32_t>{40, 41, 42, 43, 44, 45, 46, 47, 48, 49}));
  EXPECT_EQ(StageOrderForDebugMode(2, Utc(2026, 1, 14), 8, 8, true), before) << "2 is no override";
}

TEST(KunaiGameRulesTest, TheTargetSeedChangesEveryTenMinutesOfLocalTime) {
  // Month, day, hour and minute take two digits each, with the minute rounded down to a ten: 31
  // and 37 both give 30, and 59 gives 50.
  EXPECT_EQ(TargetSeedText(1, 14, 9, 37), "01140930");
  EXPECT_EQ(TargetSeedText(1, 14, 9, 31), "01140930");
  EXPECT_EQ(TargetSeedText(1, 14, 9, 40), "01140940");
  EXPECT_EQ(TargetSeedText(12, 3, 23, 59), "12032350");
  EXPECT_EQ(TargetSeed("01140930"), 460105174) << "1140930 × 20140114 mod 1000000007";
  // The product is about 2.4e14, far beyond 32 bits, so it is formed in 64 bits; the remainder is
  // below the modulus and fits int32_t again.
  EXPECT_EQ(TargetSeed("12032350"), static_cast<int32_t>(12032350LL * 20140114LL % 1000000007LL));
}

TEST(KunaiGameRulesTest, ThrowsScoreOnePerTargetAndMinusThreePerObstacle) {
  struct Case {
    std::vector<HitType> hits;
    int32_t score;
    int32_t targets;
    int32_t obstacles;
  };
  // A None hit counts nowhere. In the fourth case one target and one obstacle make 1 - 3 = -2.
  const Case cases[] = {
      {{HitType::Target}, 1, 1, 0},
      {{HitType::Obstacle}, -3, 0, 1},
      {{HitType::None}, 0, 0, 0},
      {{HitType::Target, HitType::Obstacle, HitType::None}, -2, 1, 1},
      {{HitType::Target, HitType::Target, HitType::Obstacle}, -1, 2, 1},
  };
  for (const Case& c : cases) {
    const Tally t = Count(c.hits);
    EXPECT_EQ(t.Score(), c.score);
    EXPECT_EQ(t.targets, c.targets);
    EXPECT_EQ(t.obstacles, c.obstacles);
  }
}

TEST(KunaiGameRulesTest, PopUpAndRankTexts) {
  // Only a positive score gets a sign added; zero stays bare. A rank of zero or less shows the
  // placeholder.
  EXPECT_EQ(ScoreEffectText(1), "+1");
  EXPECT_EQ(ScoreEffectText(0), "0");
  EXPECT_EQ(ScoreEffectText(-3), "-3");
  EXPECT_EQ(ScoreEffectText(-6), "-6");
  EXPECT_EQ(RankText(0), "---.");
  EXPECT_EQ(RankText(-2), "---.");
  EXPECT_EQ(RankText(1), "1.");
  EXPECT_EQ(RankText(12), "12.");
}

}  // namespace
}  // namespace hv::kunai
