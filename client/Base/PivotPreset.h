#pragma once
// PivotPreset: the named pivots of UI rectangles, and PivotPresetExtensions, which
// turns them into pivot vectors.

#include "engine/Math/Vector2.h"

#include <cstdint>

namespace hv {

enum class PivotPreset : std::int32_t {
  BottomLeft = 0,
  BottomCenter = 1,
  BottomRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  TopLeft = 6,
  TopCenter = 7,
  TopRight = 8,
};

class PivotPresetExtensions {
 public:
  // A fraction of the rectangle, (0, 0) bottom left. A value outside the enumeration
  // gives the centre.
  static engine::Vector2 ToVector(PivotPreset preset);
};

}  // namespace hv
