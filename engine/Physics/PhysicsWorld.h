#pragma once
// PhysicsWorld: the physics simulation of one frame loop (a frame-loop service, so each
// test loop starts with an empty world and default settings). Components register
// themselves; client code uses Physics (queries, settings) and the components, not
// this class.
//
// One fixed step, in the FixedStep phase after the behaviours' OnFixedStep:
//   1. colliders, bodies and joints added or changed are brought into the world;
//      static and kinematic colliders follow their transforms, pending moves apply;
//   2. character actors move (sweep and slide against the world as it now stands);
//   3. the simulation advances by the fixed delta; dynamic bodies write their poses;
//   4. trigger and collision enter/stay/exit go out, once per pair, ordered by the
//      pair's instance ids; an object destroyed by a callback gets no further ones.
// Main thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Bounds.h"
#include "engine/Physics/Physics.h"

#include <functional>
#include <memory>
#include <span>

namespace engine {

class Collider;
class RigidBody;
class Joint;
class HingeJoint;
class CharacterActor;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(FrameLoop& loop);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current loop's world (made on first use); Find does not make one.
  static PhysicsWorld& Current();
  static PhysicsWorld* Find();

  /* REGISTRATION (by the components) */
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  void AddBody(RigidBody* b);
  void RemoveBody(RigidBody* b);
  void BodyChanged(RigidBody* b);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  void AddActor(CharacterActor* a);
  void RemoveActor(CharacterActor* a);

  /* SETTINGS */
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  /* QUERIES (see Physics.h) */
  bool CastRay(const Ray& ray, float maxDistance, RayHit* hit, int layerMask, QueryTriggers q);
  int CastRayAll(const Ray& ray, float maxDistance, std::span<RayHit> out, int layerMask, QueryTriggers q);
  bool CastSphere(const Ray& ray, float radius, float maxDistance, RayHit* hit, int layerMask, QueryTriggers q);
  int OverlapSphere(Vector3 center, float radius, std::span<Collider*> out, int layerMask, QueryTriggers q);
  int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::span<Collider*> out, int layerMask,
                 QueryTriggers q);
  Vector3 ClosestPoint(Vector3 point, const Collider& collider);
  Bounds ColliderBounds(const Collider& collider);
  float HingeAngle(const HingeJoint& joint);

  /* CHARACTER SUPPORT */
  // A capsule (radius, full height, along `up`) swept from `from` to `to`: the first
  // solid collider hit, skipping `self` and what `skip` says no to.
  struct SweepHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float fraction = 1;  // of the way from `from` to `to`
  };
  bool SweepCapsule(float radius, float height, Quaternion rotation, Vector3 from, Vector3 to, const Collider* self,
                    int layer, const std::function<bool(const Collider&)>& skip, SweepHit* hit);
  // Solid colliders the capsule overlaps (depth beyond `tolerance`), skipping as above.
  int OverlapCapsule(float radius, float height, Quaternion rotation, Vector3 center, const Collider* self,
                     int layer, float tolerance, const std::function<bool(const Collider&)>& skip,
                     std::span<Collider*> out);
  // The deepest push out of the overlapping solid colliders (zero when free).
  Vector3 Depenetrate(float radius, float height, Quaternion rotation, Vector3 center, const Collider* self,
                      int layer, const std::function<bool(const Collider&)>& skip);

  // An actor touched `other` this step (its collision events go out with the step's).
  void NoteActorTouch(Collider& actorBody, Collider& other, Vector3 point, Vector3 normal);

  /* STEPPING */
  void Step();
  // Brings added, removed and changed components into the world (before each query).
  void Sync();
  // Also moves static and kinematic colliders to where their transforms are now.
  void SyncTransforms();
  int64_t stepCount() const { return steps_; }

 private:
  struct Impl;
  FrameLoop& loop_;
  FrameLoop::HandlerId handler_;
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0.f, -9.81f, 0.f};
  bool queriesHitTriggers_ = true;
  uint32_t ignoreMatrix_[32] = {};
  int64_t steps_ = 0;
  bool stepping_ = false;  // inside Step: the world is already in sync
};

}  // namespace engine
