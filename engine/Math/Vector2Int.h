/*
 * Integer arithmetic works per component on values passed by copy, and the compound operators go
 * through the binary ones. Conversion to float is explicit, while the way back goes through a
 * named rounding function, so each call site states how fractions are treated. Lengths are summed
 * in int and turned to float only for the square root.
 */
#pragma once
// Vector2Int: a 2D integer vector (pixel corners, grid cells).
//
//   engine::Vector2Int corner = engine::Vector2Int::FloorToInt(offset);
//   engine::Vector2 f = engine::Vector2(corner);
//
// A plain value: copy freely, use on any thread. Equality is exact.

#include <cmath>

#include "engine/Math/Vector2.h"

namespace engine {

struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  // Explicit because float holds integers exactly only up to 16777216; 16777217 becomes 16777216.
  explicit constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

  static constexpr Vector2Int Zero() { return {0, 0}; }
  static constexpr Vector2Int One() { return {1, 1}; }
  static constexpr Vector2Int Up() { return {0, 1}; }
  static constexpr Vector2Int Down() { return {0, -1}; }
  static constexpr Vector2Int Left() { return {-1, 0}; }
  static constexpr Vector2Int Right() { return {1, 0}; }

  // The sum stays in int, so it must fit there: components up to 32767 in size do, giving at most
  // 2147352578.
  constexpr int squaredLength() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(static_cast<float>(squaredLength())); }
  static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
  static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
  // Floors before the cast, since a cast alone cuts toward zero: -0.5 gives -1 here, not 0. The
  // result must fit in an int.
  static Vector2Int FloorToInt(Vector2 v) {
    return {static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y))};
  }
  static Vector2Int CeilToInt(Vector2 v) {
    return {static_cast<int>(std::ceil(v.x)), static_cast<int>(std::ceil(v.y))};
  }
  // Halves round to the even neighbour.
  static Vector2Int RoundToInt(Vector2 v) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return {static_cast<int>(std::nearbyint(v.x)), static_cast<int>(std::nearbyint(v.y))};
  }

  friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
  friend constexpr Vector2Int operator*(Vector2Int a, int s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2Int operator*(int s, Vector2Int a) { return {a.x * s, a.y * s}; }
  Vector2Int& operator+=(Vector2Int b) { return *this = *this + b; }
  Vector2Int& operator-=(Vector2Int b) { return *this = *this - b; }
  friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
};

}  // namespace engine
