#pragma once
// Ray: a half-line from an origin along a unit direction (screen-to-world picks,
// casts, drag axes).
//
//   engine::Ray ray(camera.position, toTarget);   // direction normalised here
//   engine::Vector3 p = ray.GetPoint(2.5f);       // 2.5 units along it
//
// A plain value: copy freely, use on any thread. The direction is always kept unit
// length (zero when given a zero direction), so distances along a ray are in world
// units.

#include "engine/Math/Vector3.h"

namespace engine {

struct Ray {
  constexpr Ray() = default;
  Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

  Vector3 origin() const { return origin_; }
  Vector3 direction() const { return direction_; }
  void SetOrigin(Vector3 origin) { origin_ = origin; }
  void SetDirection(Vector3 direction) { direction_ = direction.normalized(); }

  Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

 private:
  Vector3 origin_;
  Vector3 direction_;
};

}  // namespace engine
