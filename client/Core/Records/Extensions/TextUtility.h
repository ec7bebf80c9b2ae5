#pragma once
// TextUtility: the clock text of remaining times.

#include <cstdint>
#include <string>

namespace hv {

class TextUtility {
 public:
  // "mm:ss" below an hour, else "h:mm:ss" with the hours neither padded nor capped.
  static std::string SecondToTimeString(int64_t totalSeconds);
};

}  // namespace hv
