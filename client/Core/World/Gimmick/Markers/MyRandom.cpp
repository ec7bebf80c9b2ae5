#include "Core/World/Gimmick/Markers/MyRandom.h"

#include <chrono>

namespace hv {

namespace {
int32_t ClockSeed() {
  // 100-nanosecond ticks since 1 January of year 1 (the Unix epoch is 62135596800 s later).
  constexpr int64_t kTicksToUnixEpoch = 621355968000000000LL;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100 + kTicksToUnixEpoch;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks) & 0xffffffffu));
}
}  // namespace

MyRandom::MyRandom() : generator_(ClockSeed()) {}

}  // namespace hv
