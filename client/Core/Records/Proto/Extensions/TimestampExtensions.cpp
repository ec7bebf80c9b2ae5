/*
 * Converts timestamps to whole Unix milliseconds or seconds, after both conversions have passed
 * the same range check.
 */
#include "Core/Records/Proto/Extensions/TimestampExtensions.h"

#include "engine/Core/Exception.h"

#include <google/protobuf/util/time_util.h>

namespace hv::data {

namespace {
void CheckRange(const google::protobuf::Timestamp& timestamp) {
  using google::protobuf::util::TimeUtil;
  if (timestamp.seconds() < TimeUtil::kTimestampMinSeconds || timestamp.seconds() > TimeUtil::kTimestampMaxSeconds ||
      timestamp.nanos() < 0 || timestamp.nanos() > 999999999) {
    throw engine::ArgumentOutOfRangeException("Timestamp is outside the range of years 1 to 9999.");
  }
}
}  // namespace

int64_t TimestampExtensions::ToUnixTimeMs(const google::protobuf::Timestamp& timestamp) {
  CheckRange(timestamp);
  // The checked range keeps the product well within 64 bits, and nanos is never negative, so the
  // division rounds down: -1 s with 500,000,000 ns gives -1000 + 500 = -500.
  return timestamp.seconds() * 1000 + timestamp.nanos() / 1000000;
}

int64_t TimestampExtensions::ToUnixTime(const google::protobuf::Timestamp& timestamp) {
  CheckRange(timestamp);
  return timestamp.seconds();
}

}  // namespace hv::data
