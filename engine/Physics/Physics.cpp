/*
 * Forwards static calls to the physics world that PhysicsWorld::Current() returns at the moment of
 * the call. No state is kept here, so settings and queries meet in that one world, and a setting
 * lasts only as long as the world does.
 */
#include "engine/Physics/Physics.h"

#include "engine/Physics/PhysicsWorld.h"

namespace engine {

bool Physics::CastRay(const Ray& ray, float maxDistance, RayHit* hit, int layerMask, QueryTriggers q) {
  // hit and the query options go on as given; checks on the distance and the choice of triggers
  // are left to the world.
  return PhysicsWorld::Current().CastRay(ray, maxDistance, hit, layerMask, q);
}
int Physics::CastRayAll(const Ray& ray, float maxDistance, std::span<RayHit> out, int layerMask, QueryTriggers q) {
  // The span refers to the caller's buffer, which has to outlive the call; results are written
  // there, and its size caps their number.
  return PhysicsWorld::Current().CastRayAll(ray, maxDistance, out, layerMask, q);
}
bool Physics::CastSphere(const Ray& ray, float radius, float maxDistance, RayHit* hit, int layerMask,
                         QueryTriggers q) {
  return PhysicsWorld::Current().CastSphere(ray, radius, maxDistance, hit, layerMask, q);
}
int Physics::OverlapSphere(Vector3 center, float radius, std::span<Collider*> out, int layerMask, QueryTriggers q) {
  return PhysicsWorld::Current().OverlapSphere(center, radius, out, layerMask, q);
}
int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::span<Collider*> out,
                        int layerMask, QueryTriggers q) {
  return PhysicsWorld::Current().OverlapBox(center, halfExtents, rotation, out, layerMask, q);
}
Vector3 Physics::ClosestPoint(Vector3 point, const Collider& collider) {
  return PhysicsWorld::Current().ClosestPoint(point, collider);
}
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Current().GetIgnoreLayerCollision(a, b); }
// Read anew on each call, so code that runs across frame loops should not cache the value.
Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Current().SetQueriesHitTriggers(on); }

}  // namespace engine
