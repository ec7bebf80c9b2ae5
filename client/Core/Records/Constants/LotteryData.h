#pragma once
// LotteryData: a lottery code with the Unix seconds of its draw and of its expiry.

#include "engine/Data/RecordJson.h"
#include "engine/Text/DateTime.h"

#include <cstdint>
#include <string>

namespace hv {

struct LotteryData {
  std::string Code;
  int64_t LotteryUnixTime = 0;
  int64_t ExpiryUnixTime = 0;

  LotteryData() = default;
  // The instants of the two date-times, in whole Unix seconds (a local date-time
  // denotes the same instant as its UTC form).
  LotteryData(std::string code, const engine::DateTime& lotteryDateTime, const engine::DateTime& expiryDateTime);
  LotteryData(std::string code, int64_t lotteryTime, int64_t expiryTime);

  // Whether the draw (the expiry) lies strictly before the current UTC time.
  bool IsPastLotteryUnixTime() const;
  bool IsPastExpiryUnixTime() const;

  // Same code and draw time; the expiry is not compared.
  bool Equals(const LotteryData& other) const { return Code == other.Code && LotteryUnixTime == other.LotteryUnixTime; }
  friend bool operator==(const LotteryData& a, const LotteryData& b) { return a.Equals(b); }
};
HV_RECORD(LotteryData, Code, LotteryUnixTime, ExpiryUnixTime)

}  // namespace hv
