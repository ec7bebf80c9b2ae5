#pragma once
// The kunai game's rules that every client must compute alike: the wall-clock cycle
// (seconds into the cycle, the marks 10 s and 5 s before a start, the start), the day's
// stage order and the ten-minute seed of the targets. Pure functions of their inputs, so
// that two clients with the same clock agree to the second and the same draw.
//
//   const int64_t epoch = hv::kunai::ReferenceTimeMs(nowMs);      // 1 January, UTC
//   auto cycle = hv::kunai::ReadCycle(epoch, nowMs, 30);           // {elapsed, rest}
//   auto next = hv::kunai::CycleStep(state, cycle.elapsed, 30, beyondLine);
//
// Thread-safe (no state).

#include "Core/Games/Kunai/KunaiGameModel.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hv::kunai {

using State = KunaiGameModel::State;
enum class HitType : int32_t { None = 0, Target = 1, Obstacle = 2 };

// 1 January 00:00:00 UTC of the year that `nowUnixMs` falls in (UTC).
int64_t ReferenceTimeMs(int64_t nowUnixMs);

struct CycleReading {
  int32_t elapsed = 0;               // whole seconds into the cycle, 0 <= elapsed < L
  int32_t restTimeForGameStart = 0;  // (L - elapsed) mod L
};
CycleReading ReadCycle(int64_t referenceMs, int64_t nowUnixMs, int32_t loopSeconds);

// The state a cycle mark moves to this frame, or none.
std::optional<State> CycleStep(State state, int32_t elapsed, int32_t loopSeconds, bool isBeyondStartLine);

// The stage order of a game by the day's seed (the date of UTC+9) or in order.
int32_t StageSeed(int64_t nowUtcMs);
std::vector<int32_t> StageOrder(int64_t nowUtcMs, int32_t poolCount, int32_t waveCount, bool isRandom);
// The development override: 3..9 play the ten stages 10·mode … 10·mode + 9; 1 draws from
// a non-reproducible source. Other modes follow StageOrder.
std::vector<int32_t> StageOrderForDebugMode(int32_t debugMode, int64_t nowUtcMs, int32_t poolCount, int32_t waveCount,
                                            bool isRandom);

// "MMddHH" and the minute rounded down to ten, of the local fields given.
std::string TargetSeedText(int month, int day, int hour, int minute);
// The text read as a number, × 20140114, mod 1000000007.
int32_t TargetSeed(const std::string& text);

// The score change of one throw (one entry per kunai).
struct Tally {
  int32_t targets = 0;
  int32_t obstacles = 0;
  int32_t Score() const { return targets * KunaiGameModel::SuccessScore + obstacles * KunaiGameModel::FailureScore; }
};
Tally Count(std::span<const HitType> hits);

// The pop-up text of a score change: "+1", "0", "-3".
std::string ScoreEffectText(int32_t score);
// The ranking row's rank text: "---." below 1, else "{rank}.".
std::string RankText(int32_t rank);

}  // namespace hv::kunai
