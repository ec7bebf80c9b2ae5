#pragma once
// The two-decimal rounding of numbers written into Struct and list values: the
// component times 100 in single precision, widened, rounded half to even, over 100.

#include <cmath>

namespace hv::data {

inline double RoundForProtoValue(float component) {
  const float scaled = component * 100.0f;
  // nearbyint rounds halves to even under the default rounding mode.
  return std::nearbyint(static_cast<double>(scaled)) / 100.0;
}

}  // namespace hv::data
