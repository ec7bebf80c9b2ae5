#pragma once
// ServerClockMath: reading the server's clock replies and the arithmetic of the offset,
// kept apart from the service so that tests and the fuzz target reach them alone.
//
//   auto reply = hv::ServerClockMath::ParseTimeReply("diff,1000,5000");
//   auto offset = hv::ServerClockMath::ComputeOffset(reply->clientMs, reply->serverMs, nowMs);
//
// Stateless; any thread.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace hv::ServerClockMath {

struct TimeReply {
  bool isDebug = false;
  int64_t clientMs = 0;
  int64_t serverMs = 0;
};

// "diff,<client ms>,<server ms>" or "diff_debug,…": exactly three parts, both numbers
// decimal 64-bit integers; none otherwise.
std::optional<TimeReply> ParseTimeReply(std::string_view data);
// server − client − trunc(float(now − client) × 0.4f): the reply's share of the round
// trip taken off; none when a step does not fit 64 bits.
std::optional<int64_t> ComputeOffset(int64_t clientMs, int64_t serverMs, int64_t nowMs);
// The middle of the sorted values, or the mean of the two middles truncated toward
// zero; 0 for none.
int64_t Median(std::deque<int64_t> values);

}  // namespace hv::ServerClockMath
