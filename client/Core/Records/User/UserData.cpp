#include "Core/Records/User/UserData.h"

#include <algorithm>

namespace hv {

void UserData::AddHP(int32_t value) {
  // In 64 bits: a large heal or hit must not wrap around to the opposite sign.
  const int64_t sum = static_cast<int64_t>(hp_.Value()) + value;
  const int64_t clamped = sum < 0 ? 0 : std::min<int64_t>(sum, maxHP_);
  SetHP(static_cast<int32_t>(clamped));
}

}  // namespace hv
