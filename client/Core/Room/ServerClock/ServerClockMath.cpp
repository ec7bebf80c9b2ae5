/*
 * Turns the text of a clock reply into numbers, and numbers into an offset or a median, keeping
 * nothing between calls. The two times read by ParseTimeReply go to ComputeOffset along with the
 * local time of arrival, while Median works apart on offsets its caller has gathered. Input that
 * cannot be used gives nullopt instead of a wrapped value, so the result must be tested before it
 * is read.
 */
#include "Core/Room/ServerClock/ServerClockMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace hv::ServerClockMath {

namespace {

constexpr std::string_view kDiff = "diff";
constexpr std::string_view kDiffDebug = "diff_debug";

// The whole text must be one number: the end check refuses "10x", of which from_chars alone would
// accept the 10.
std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TimeReply> ParseTimeReply(std::string_view data) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = data.find(',', start);
    parts.push_back(data.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // A fourth part already decides the refusal, so a long text full of commas is not split
    // further.
    if (comma == std::string_view::npos || parts.size() > 3) break;
    start = comma + 1;
  }
  if (parts.size() != 3 || (parts[0] != kDiff && parts[0] != kDiffDebug)) return std::nullopt;
  const auto clientMs = ParseInt64(parts[1]);
  const auto serverMs = ParseInt64(parts[2]);
  if (!clientMs || !serverMs) return std::nullopt;
  return TimeReply{parts[0] == kDiffDebug, *clientMs, *serverMs};
}

std::optional<int64_t> ComputeOffset(int64_t clientMs, int64_t serverMs, int64_t nowMs) {
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(nowMs, clientMs, &elapsed)) return std::nullopt;
  // The reply's share of the round trip, in single precision as the peers compute it.
  const float lead = static_cast<float>(elapsed) * 0.4f;
  constexpr float kLimit = 9.2e18f;  // below 2^63, so that the conversion is defined
  if (!(std::fabs(lead) < kLimit)) return std::nullopt;
  int64_t offset = 0;
  if (__builtin_sub_overflow(serverMs, clientMs, &offset)) return std::nullopt;
  if (__builtin_sub_overflow(offset, static_cast<int64_t>(lead), &offset)) return std::nullopt;
  return offset;
}

// Sorts its own copy, so the caller's history keeps its order of arrival.
int64_t Median(std::deque<int64_t> history) {
  if (history.empty()) return 0;
  std::sort(history.begin(), history.end());
  const size_t n = history.size();
  if (n % 2 == 1) return history[n / 2];
  const int64_t a = history[n / 2 - 1];
  const int64_t b = history[n / 2];
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum / 2;
  // Halving first keeps the sum in range, and the remainders give back what halving dropped: 7 and
  // 9 would give 3 + 4 + 1 = 8.
  return a / 2 + b / 2 + (a % 2 + b % 2) / 2;
}

}  // namespace hv::ServerClockMath
