#pragma once
// The relay benchmarks' chat record, stamped with the time it left, which a receiver
// subtracts from its own clock. The connection is RelayConnect.h's, apart, as Beast's
// blocking operations are heavy to compile.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace hv::bench {

inline std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A member's chat record to `room`, its "time" now.
inline std::string TimedRecord(std::uint32_t uid, const std::string& room) {
  return nlohmann::json{{"action", "msg"},
                        {"room", room},
                        {"hn", std::to_string(uid)},
                        {"data", "{\"ua\":10,\"uid\":" + std::to_string(uid) + ",\"time\":" + std::to_string(NowNs()) +
                                     ",\"data\":\"m\"}"}}
      .dump();
}

}  // namespace hv::bench
