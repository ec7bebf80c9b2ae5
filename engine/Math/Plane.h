#pragma once
// Plane: the points p with Dot(normal, p) + distance == 0, normal of unit length.
// Used for ray-against-plane picks and side tests.
//
//   engine::Plane ground(engine::Vector3::Up(), engine::Vector3::Zero());
//   float enter;
//   if (ground.Raycast(ray, enter)) Place(ray.GetPoint(enter));
//
// A plain value: copy freely, use on any thread.

#include <cmath>

#include "engine/Math/Ray.h"
#include "engine/Math/Vector3.h"

namespace engine {

struct Plane {
  Vector3 normal;
  float distance = 0.f;

  constexpr Plane() = default;
  Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
  // Through a point.
  Plane(Vector3 inNormal, Vector3 point)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}
  // Through three points, normal along Cross(b - a, c - a).
  Plane(Vector3 a, Vector3 b, Vector3 c)
      : Plane(Vector3::Cross(b - a, c - a), a) {}

  Plane flipped() const {
    Plane p;
    p.normal = -normal;
    p.distance = -distance;
    return p;
  }
  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.f; }
  Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }

  // True when the ray meets the plane ahead of its origin; enter is the distance
  // along the ray (negative when the plane is behind, 0 when the ray is parallel).
  bool Raycast(const Ray& ray, float& enter) const {
    const float vd = Vector3::Dot(ray.direction(), normal);
    if (math::Approximately(vd, 0.f)) {
      enter = 0.f;
      return false;
    }
    enter = -GetDistanceToPoint(ray.origin()) / vd;
    return enter > 0.f;
  }
};

}  // namespace engine
