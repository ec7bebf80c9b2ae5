/*
 * Turns clock time and a few settings into the cycle position, state changes, stage order and
 * target seed of the kunai game. ReadCycle gives the second that CycleStep tests against its
 * marks, while StageOrder and TargetSeed derive their seeds from the date and time. No state is
 * kept between calls, so equal inputs give equal results, except in debug mode 1, whose draw is
 * not seeded.
 */
#include "Core/Games/Kunai/KunaiGameRules.h"

#include "Core/World/Gimmick/Markers/MyRandom.h"

#include "engine/Math/Random.h"
#include "engine/Text/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <limits>
#include <numeric>

namespace hv::kunai {

int64_t ReferenceTimeMs(int64_t nowUnixMs) { return KunaiGameModel::YearStartMs(nowUnixMs); }

CycleReading ReadCycle(int64_t referenceMs, int64_t nowUnixMs, int32_t loopSeconds) {
  CycleReading r;
  // A loop length of zero or less returns zeros and avoids a modulo by zero.
  if (loopSeconds <= 0) return r;
  const double s = static_cast<double>(nowUnixMs - referenceMs) / 1000.0;
  double rem = std::fmod(s, static_cast<double>(loopSeconds));
  if (rem < 0) rem += loopSeconds;  // a clock set before the epoch still counts forward
  // With a loop of 30 and 95.4 s since the reference, the remainder is 5.4, so elapsed is 5 and
  // the rest is 25. The outer modulo makes the rest 0, not 30, at the start itself.
  r.elapsed = static_cast<int32_t>(rem);
  r.restTimeForGameStart = (loopSeconds - r.elapsed) % loopSeconds;
  return r;
}

std::optional<State> CycleStep(State state, int32_t elapsed, int32_t loopSeconds, bool isBeyondStartLine) {
  // Each mark lasts a whole second, and so many frames; the test on the state keeps it from firing
  // again once the state has changed. With a loop of 30 the marks are 20, 25 and 0. A player still
  // past the line at 25 gets no countdown, and so no start at 0.
  if (elapsed == loopSeconds - 10 && state == State::Ready && isBeyondStartLine) return State::StandBy;
  if (elapsed == loopSeconds - 5 && !isBeyondStartLine && (state == State::Ready || state == State::StandBy)) {
    return State::CountDown;
  }
  if (elapsed == 0 && state == State::CountDown) return State::StartGame;
  return std::nullopt;
}

int32_t StageSeed(int64_t nowUtcMs) {
  // Shifting by nine hours makes the date fields read as UTC+9, so the seed changes at 15:00 UTC.
  // 16:00 UTC on 5 March 2024 gives 20240306.
  const auto jst = engine::DateTime::FromUnixMilliseconds(nowUtcMs + 9LL * 3600 * 1000);
  return jst.Year() * 10000 + jst.Month() * 100 + jst.Day();
}

namespace {

// A pool of 5 with 3 waves gives 0, 1, 2; a smaller pool gives a shorter list, and negative counts
// give an empty one.
std::vector<int32_t> InOrder(int32_t poolCount, int32_t waveCount) {
  std::vector<int32_t> list(static_cast<size_t>(std::max(poolCount, 0)));
  std::iota(list.begin(), list.end(), 0);
  if (static_cast<int32_t>(list.size()) > waveCount) list.resize(static_cast<size_t>(std::max(waveCount, 0)));
  return list;
}

template <class Draw>
std::vector<int32_t> ByKeys(int32_t poolCount, int32_t waveCount, Draw draw) {
  std::vector<std::pair<int32_t, int32_t>> keyed;
  // One key is drawn per stage, in index order, whatever the wave count, so a change in waves
  // alters the length but not the order. Keys 50, -7, 12 give stages 1, 2, 0.
  for (int32_t i = 0; i < poolCount; ++i) keyed.emplace_back(draw(), i);
  // The stable sort keeps equal keys in index order, so clients agree on ties as well.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int32_t> list;
  for (const auto& [key, stage] : keyed) {
    if (static_cast<int32_t>(list.size()) >= waveCount) break;
    list.push_back(stage);
  }
  return list;
}

}  // namespace

std::vector<int32_t> StageOrder(int64_t nowUtcMs, int32_t poolCount, int32_t waveCount, bool isRandom) {
  if (!isRandom) return InOrder(poolCount, waveCount);
  MyRandom random(StageSeed(nowUtcMs));
  return ByKeys(poolCount, waveCount, [&] {
    return random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  });
}

std::vector<int32_t> StageOrderForDebugMode(int32_t debugMode, int64_t nowUtcMs, int32_t poolCount, int32_t waveCount,
                                            bool isRandom) {
  if (debugMode == 1) {
    MyRandom random;
    return ByKeys(poolCount, waveCount, [&] {
      return random.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    });
  }
  if (debugMode >= 3 && debugMode <= 9) {
    // These modes ignore the pool and wave counts and return ten stages in order.
    std::vector<int32_t> list(10);
    std::iota(list.begin(), list.end(), 10 * debugMode);
    return list;
  }
  return StageOrder(nowUtcMs, poolCount, waveCount, isRandom);
}

std::string TargetSeedText(int month, int day, int hour, int minute) {
  char text[48];
  // Integer division drops the last digit of the minute: 7 March, 09:47 gives "03070940", and the
  // text stays the same until 09:50.
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d", month, day, hour, minute / 10 * 10);
  return text;
}

int32_t TargetSeed(const std::string& text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  // The product needs 64 bits: "03070940" reads as 3070940, and the result is 81254217. The
  // remainder is below 1000000007, so it fits the 32-bit return type.
  return static_cast<int32_t>((value * 20140114LL) % 1000000007LL);
}

Tally Count(std::span<const HitType> hits) {
  Tally t;
  // Entries of None add to neither count.
  for (HitType h : hits) {
    if (h == HitType::Target) ++t.targets;
    if (h == HitType::Obstacle) ++t.obstacles;
  }
  return t;
}

std::string ScoreEffectText(int32_t score) { return score > 0 ? "+" + std::to_string(score) : std::to_string(score); }

std::string RankText(int32_t rank) { return rank < 1 ? "---." : std::to_string(rank) + "."; }

}  // namespace hv::kunai
