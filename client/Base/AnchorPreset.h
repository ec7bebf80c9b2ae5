#pragma once
// AnchorPreset: the named anchor pairs of UI rectangles (corners, edge centres,
// stretches), and AnchorPresetExtensions, which turns them into the anchor vectors.

#include "engine/Math/Vector2.h"

#include <cstdint>

namespace hv {

enum class AnchorPreset : std::int32_t {
  BottomLeft = 0,
  BottomCenter = 1,
  BottomRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  TopLeft = 6,
  TopCenter = 7,
  TopRight = 8,
  HorizontalStretchBottom = 9,
  HorizontalStretchMiddle = 10,
  HorizontalStretchTop = 11,
  VerticalStretchLeft = 12,
  VerticalStretchCenter = 13,
  VerticalStretchRight = 14,
  StretchAll = 15,
};

class AnchorPresetExtensions {
 public:
  // In the parent's normalised space, (0, 0) bottom left. A value outside the
  // enumeration gives the middle-centre anchors.
  static engine::Vector2 ToMinVector(AnchorPreset preset);
  static engine::Vector2 ToMaxVector(AnchorPreset preset);
};

}  // namespace hv
