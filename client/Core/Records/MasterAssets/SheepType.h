#pragma once
// SheepType: the sheep colours of the sheep game.

#include <cstdint>

namespace hv {

enum class SheepType : int32_t {
  White = 0,
  Red = 1,
  Rainbow = 2,
  Black = 3,
  Blue = 4,
  Green = 5,
  LightBlue = 6,
  LightGreen = 7,
  Orange = 8,
  Purple = 9,
  Yellow = 10,
};

inline constexpr int32_t kSheepTypeCount = 11;

}  // namespace hv
