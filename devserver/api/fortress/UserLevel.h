#pragma once
// The user's level from the experience the account has earned in all: level n + 1 needs
// n² × 100 points, up to level 10.

#include <cstdint>

namespace hv::devserver {

inline int UserLevelForExp(std::int64_t exp) {
  int level = 1;
  while (level < 10 && exp >= std::int64_t{level} * level * 100) ++level;
  return level;
}

}  // namespace hv::devserver
