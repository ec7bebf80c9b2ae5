/*
 * The three-component integer type follows one pattern: arithmetic is per component, values are
 * copied, and the compound operators assign the result of the binary ones. Going to floats is an
 * explicit conversion, and coming back needs a named rounding function, so the treatment of
 * fractions shows at the call. Lengths are summed in int and become float only for the square
 * root.
 */
#pragma once
// Vector3Int: a 3D integer vector (voxel and grid cells).
//
//   engine::Vector3Int cell = engine::Vector3Int::FloorToInt(position / 10.f);
//   engine::Vector3 centre = engine::Vector3(cell) * 10.f + engine::Vector3(5, 5, 5);
//
// A plain value: copy freely, use on any thread. Equality is exact.

#include <cmath>

#include "engine/Math/Vector3.h"

namespace engine {

struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
  // Explicit, as components beyond 16777216 in size may lose their last digits in a float.
  explicit constexpr operator Vector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }

  static constexpr Vector3Int Zero() { return {0, 0, 0}; }
  static constexpr Vector3Int One() { return {1, 1, 1}; }
  static constexpr Vector3Int Up() { return {0, 1, 0}; }
  static constexpr Vector3Int Down() { return {0, -1, 0}; }
  static constexpr Vector3Int Left() { return {-1, 0, 0}; }
  static constexpr Vector3Int Right() { return {1, 0, 0}; }
  static constexpr Vector3Int Forward() { return {0, 0, 1}; }
  static constexpr Vector3Int Back() { return {0, 0, -1}; }

  // The three squares are summed in int: components up to 26754 in size fit, 26755 in all three no
  // longer does.
  constexpr int squaredLength() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(static_cast<float>(squaredLength())); }
  static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
  static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Flooring keeps cells the same size across zero. With cells of 10, position -3 gives -0.3 and
  // so cell -1, while a bare cast would put it in cell 0 with +3.
  static Vector3Int FloorToInt(Vector3 v) {
    return {static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)),
            static_cast<int>(std::floor(v.z))};
  }
  static Vector3Int CeilToInt(Vector3 v) {
    return {static_cast<int>(std::ceil(v.x)), static_cast<int>(std::ceil(v.y)),
            static_cast<int>(std::ceil(v.z))};
  }
  // Halves round to the even neighbour.
  static Vector3Int RoundToInt(Vector3 v) {
    // With the default rounding mode -1.5 gives -2 and 0.5 gives 0.
    return {static_cast<int>(std::nearbyint(v.x)), static_cast<int>(std::nearbyint(v.y)),
            static_cast<int>(std::nearbyint(v.z))};
  }

  friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3Int operator*(Vector3Int a, int s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3Int operator*(int s, Vector3Int a) { return a * s; }
  Vector3Int& operator+=(Vector3Int b) { return *this = *this + b; }
  Vector3Int& operator-=(Vector3Int b) { return *this = *this - b; }
  friend constexpr bool operator==(Vector3Int a, Vector3Int b) = default;
};

}  // namespace engine
