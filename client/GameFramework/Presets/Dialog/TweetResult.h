#pragma once
// TweetResult: how posting a tweet ended, as the Twitter service reports it and the
// share dialog shows it.

#include <cstdint>

namespace hv {

enum class TweetResult : std::int32_t {
  SUCCEED = 0,
  FAILED_UNAUTHENTICATED = 1,
  FAILED_INVALID_OR_EXPIRED_TOKEN = 2,
  FAILED_UNDEFINED = 3
};

}  // namespace hv
