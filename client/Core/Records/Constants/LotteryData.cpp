#include "Core/Records/Constants/LotteryData.h"

namespace hv {

namespace {

bool IsBeforeNow(int64_t unixSeconds) {
  // Compared in milliseconds: a draw at second s is past once now is beyond s.000.
  return unixSeconds * 1000 < engine::DateTime::UtcNow().UnixMilliseconds();
}

}  // namespace

LotteryData::LotteryData(std::string code, const engine::DateTime& lotteryDateTime,
                         const engine::DateTime& expiryDateTime)
    : Code(std::move(code)),
      LotteryUnixTime(lotteryDateTime.UnixSeconds()),
      ExpiryUnixTime(expiryDateTime.UnixSeconds()) {}

LotteryData::LotteryData(std::string code, int64_t lotteryTime, int64_t expiryTime)
    : Code(std::move(code)), LotteryUnixTime(lotteryTime), ExpiryUnixTime(expiryTime) {}

bool LotteryData::IsPastLotteryUnixTime() const { return IsBeforeNow(LotteryUnixTime); }
bool LotteryData::IsPastExpiryUnixTime() const { return IsBeforeNow(ExpiryUnixTime); }

}  // namespace hv
