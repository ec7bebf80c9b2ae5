#pragma once
// Rect: an axis-aligned 2D rectangle by its minimum corner and size (screen and
// viewport rectangles, sprite and texture regions, UI layout).
//
//   engine::Rect r(10.f, 20.f, 100.f, 50.f);      // x, y, width, height
//   if (r.Contains(pointer)) Press();
//   auto box = engine::Rect::MinMaxRect(0.f, 0.f, 1.f, 1.f);
//
// A plain value: copy freely, use on any thread. Contains and Overlaps include the
// minimum edges and exclude the maximum ones, so rectangles that tile a plane never
// both claim a point.

#include "engine/Math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr Vector2 center() const { return {x + width / 2.f, y + height / 2.f}; }

  constexpr bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace engine
