#pragma once
// TimestampExtensions: server timestamps as Unix milliseconds or seconds, for
// comparisons with the server clock.

#include <google/protobuf/timestamp.pb.h>

#include <cstdint>

namespace hv::data {

class TimestampExtensions {
 public:
  // Seconds × 1000 plus the nanoseconds ÷ 1,000,000 rounded down. Throws
  // engine::ArgumentOutOfRangeException outside years 1 to 9999 or for nanoseconds
  // outside 0 to 999,999,999.
  static int64_t ToUnixTimeMs(const google::protobuf::Timestamp& timestamp);
  static int64_t ToUnixTime(const google::protobuf::Timestamp& timestamp);
};

}  // namespace hv::data
