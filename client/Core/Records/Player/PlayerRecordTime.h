#pragma once
// Arithmetic on the `tms` stamps of player records (server Unix milliseconds, 64-bit).
// A peer's stamp may be anything its JSON holds, so differences saturate instead of
// wrapping and are clamped to a day, which keeps later arithmetic on them (scaling,
// conversion to float seconds) within range.
//
//   const int64_t age = hv::TmsDifferenceMs(serverNowMs, move.Tms());
//   const int64_t tms = hv::AnimationRecordTms(serverNowMs);   // now - 10 s
//
// Pure functions.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hv {

inline constexpr int64_t kMaxTmsDifferenceMs = 24LL * 60 * 60 * 1000;
// Animation records written by this client carry the server time minus this.
inline constexpr int64_t kAnimationRecordLeadMs = 10000;

// later - earlier, saturated to 64 bits, then clamped to ±kMaxTmsDifferenceMs.
constexpr int64_t TmsDifferenceMs(int64_t later, int64_t earlier) {
  int64_t difference = 0;
  if (__builtin_sub_overflow(later, earlier, &difference)) {
    difference = later > earlier ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return std::clamp(difference, -kMaxTmsDifferenceMs, kMaxTmsDifferenceMs);
}

// The `tms` of an Animation record sent now.
constexpr int64_t AnimationRecordTms(int64_t serverNowMs) {
  return serverNowMs < std::numeric_limits<int64_t>::min() + kAnimationRecordLeadMs
             ? std::numeric_limits<int64_t>::min()
             : serverNowMs - kAnimationRecordLeadMs;
}

}  // namespace hv
