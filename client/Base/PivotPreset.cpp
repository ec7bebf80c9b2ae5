/*
 * Turns a pivot preset into a vector by using its number as a table index.
 */
#include "Base/PivotPreset.h"

namespace hv {

namespace {

// In enumeration order, bottom row first: TopLeft, 6, gives (0, 1).
const engine::Vector2 kPivots[9] = {
    {0.f, 0.f}, {0.5f, 0.f}, {1.f, 0.f}, {0.f, 0.5f}, {0.5f, 0.5f}, {1.f, 0.5f}, {0.f, 1.f}, {0.5f, 1.f}, {1.f, 1.f},
};

}  // namespace

engine::Vector2 PivotPresetExtensions::ToVector(PivotPreset preset) {
  const auto i = static_cast<int>(preset);
  return kPivots[i >= 0 && i < 9 ? i : static_cast<int>(PivotPreset::MiddleCenter)];
}

}  // namespace hv
