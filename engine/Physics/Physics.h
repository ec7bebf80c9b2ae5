#pragma once
// Physics: queries against the current frame loop's physics world, and its global
// settings (gravity, the layer collision matrix, whether queries see triggers).
//
//   engine::RayHit hit;
//   if (engine::Physics::CastRay(engine::Ray(eye, forward), 10.f, &hit, groundMask)) land(hit.point);
//   std::array<engine::Collider*, 16> near;
//   int n = engine::Physics::OverlapSphere(p, 2.f, near, ~0, engine::QueryTriggers::Collide);
//   engine::Physics::IgnoreLayerCollision(playerLayer, playerLayer);
//
// Queries see the poses of the last fixed step, and the colliders added, removed or
// changed since (those are brought in first). A collider whose transform was moved
// since the last step is found where it was, unless SyncTransforms() is called first:
// syncing every pose before every query would cost each query a walk of the world. Results into a span are the
// first ones that fit, nearest first for casts; the return value is how many were
// written. Settings belong to the frame loop's world: a new loop starts from the
// defaults (gravity (0, -9.81, 0), no ignored layer pair, queries hit triggers).
// Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Vector3.h"

#include <span>

namespace engine {

class Collider;

// Whether a query reports trigger colliders: as the global setting, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RayHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

class Physics {
 public:
  /* QUERIES */
  // The nearest hit within maxDistance (a negative or non-finite distance is "none").
  static bool CastRay(const Ray& ray, float maxDistance, RayHit* hit, int layerMask = ~0,
                      QueryTriggers q = QueryTriggers::UseGlobal);
  static int CastRayAll(const Ray& ray, float maxDistance, std::span<RayHit> out, int layerMask = ~0,
                        QueryTriggers q = QueryTriggers::UseGlobal);
  // A sphere swept along the ray; colliders already overlapping at the start are not hit.
  static bool CastSphere(const Ray& ray, float radius, float maxDistance, RayHit* hit, int layerMask = ~0,
                         QueryTriggers q = QueryTriggers::UseGlobal);
  static int OverlapSphere(Vector3 center, float radius, std::span<Collider*> out, int layerMask = ~0,
                           QueryTriggers q = QueryTriggers::UseGlobal);
  static int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::span<Collider*> out,
                        int layerMask = ~0, QueryTriggers q = QueryTriggers::UseGlobal);
  // The point of the collider nearest to point (point itself when inside); the point
  // unchanged when the collider is out of the world.
  static Vector3 ClosestPoint(Vector3 point, const Collider& collider);

  // Brings every transform moved since the last step into the world now.
  static void SyncTransforms();

  /* SETTINGS */
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
};

}  // namespace engine
