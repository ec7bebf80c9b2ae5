#pragma once
// MathUtility: the closest point of one ray to the line of another (drag axes and
// gizmos).

#include "engine/Math/Ray.h"

namespace hv {

class MathUtility {
 public:
  static constexpr float PRECISION_THRESHOLD = 0.001f;

  // The signed distance along `ray` of its point nearest to the line of `other`, not
  // clamped (behind the origin is negative); 0 for parallel or opposite directions.
  static float GetClosestPointOnRay(const engine::Ray& ray, const engine::Ray& other) {
    const engine::Vector3 d1 = ray.direction();
    const engine::Vector3 d2 = other.direction();
    const engine::Vector3 o1 = ray.origin();
    const engine::Vector3 o2 = other.origin();
    const float a = engine::Vector3::Dot(d1, d2);
    const float b = a * a - 1.f;
    if (b < PRECISION_THRESHOLD && b > -PRECISION_THRESHOLD) return 0.f;
    using engine::Vector3;
    return ((Vector3::Dot(d1, o1) - Vector3::Dot(d1, o2)) + a * (Vector3::Dot(d2, o2) - Vector3::Dot(d2, o1))) / b;
  }
};

}  // namespace hv
