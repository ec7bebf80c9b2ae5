/*
 * Looks up a preset's anchor pair in a constant table whose rows follow the enumeration's numeric
 * values, so reordering one requires reordering the other.
 */
#include "Base/AnchorPreset.h"

namespace hv {

namespace {

using engine::Vector2;

// [preset][0] the anchor minimum, [preset][1] the maximum.
const Vector2 kAnchors[16][2] = {
    {{0.f, 0.f}, {0.f, 0.f}},     {{0.5f, 0.f}, {0.5f, 0.f}},   {{1.f, 0.f}, {1.f, 0.f}},
    {{0.f, 0.5f}, {0.f, 0.5f}},   {{0.5f, 0.5f}, {0.5f, 0.5f}}, {{1.f, 0.5f}, {1.f, 0.5f}},
    {{0.f, 1.f}, {0.f, 1.f}},     {{0.5f, 1.f}, {0.5f, 1.f}},   {{1.f, 1.f}, {1.f, 1.f}},
    {{0.f, 0.f}, {1.f, 0.f}},     {{0.f, 0.5f}, {1.f, 0.5f}},   {{0.f, 1.f}, {1.f, 1.f}},
    {{0.f, 0.f}, {0.f, 1.f}},     {{0.5f, 0.f}, {0.5f, 1.f}},   {{1.f, 0.f}, {1.f, 1.f}},
    {{0.f, 0.f}, {1.f, 1.f}},
};

int Row(AnchorPreset preset) {
  const auto i = static_cast<int>(preset);
  // The bound is the table's row count: 15 reads the last row, while -1 or 16 falls back to row 4,
  // both anchors at (0.5, 0.5).
  return i >= 0 && i < 16 ? i : static_cast<int>(AnchorPreset::MiddleCenter);
}

}  // namespace

Vector2 AnchorPresetExtensions::ToMinVector(AnchorPreset preset) { return kAnchors[Row(preset)][0]; }
Vector2 AnchorPresetExtensions::ToMaxVector(AnchorPreset preset) { return kAnchors[Row(preset)][1]; }

}  // namespace hv
