#pragma once
// Colliders: the shapes the physics world simulates and queries. A collider on an
// object with a RigidBody (on it or on a parent) moves with that body; without one it
// is static and follows its transform when moved. A trigger collider reports who is
// inside it and blocks nothing.
//
//   auto* box = obj->AddComponent<engine::BoxCollider>();
//   box->SetSize({2, 1, 2});                 // local size, times the world scale
//   auto* area = zone->AddComponent<engine::SphereCollider>();
//   area->SetRadius(3);
//   area->SetTrigger(true);                  // zone's TriggerReceivers get OnTriggerBegin
//
//   class Zone : public engine::Behaviour, public engine::TriggerReceiver {
//     void OnTriggerBegin(engine::Collider& other) override { Greet(other.object()); }
//   };
//
// A disabled collider, or one whose object is inactive in the hierarchy, is out of the
// world: no contacts, no queries; an object inside a trigger that goes out gets its
// OnTriggerEnd. Bad sizes (negative, zero where a volume is needed, non-finite) are
// refused with a log line and the previous value stays. Main thread only.

#include "engine/Math/Bounds.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

#include <memory>

namespace engine {

class Collider;
class Mesh;
class RigidBody;
class PhysicsWorld;

// A contact as the other side sees it: the collider touched, one contact point, the
// normal pointing from that collider towards the receiver, and the receiver's
// velocity relative to it.
struct Collision {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  Vector3 relativeVelocity;
};

/* RECEIVERS of the physics step's contact events: implement them on a component of
   the collider's object, or of the object of its rigid body. Each is called once per
   pair and fixed step, on every such component: Begin in the step the pair starts to
   touch, Step in each further step it still does, End in the step it stops (a step's
   ends first, then its begins and steps, each in pair order). A callback may destroy
   objects, its own included; one that throws is logged and the other receivers still
   hear the event. */
// A pair of which one collider is a trigger: the other collider overlaps it.
class TriggerReceiver {
 public:
  virtual ~TriggerReceiver() = default;
  virtual void OnTriggerBegin(Collider& /*other*/) {}
  virtual void OnTriggerStep(Collider& /*other*/) {}
  virtual void OnTriggerEnd(Collider& /*other*/) {}
};
// A pair of solid colliders in contact.
class CollisionReceiver {
 public:
  virtual ~CollisionReceiver() = default;
  virtual void OnCollisionBegin(const Collision& /*collision*/) {}
  virtual void OnCollisionStep(const Collision& /*collision*/) {}
  virtual void OnCollisionEnd(const Collision& /*collision*/) {}
};

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool on);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // In the object's local space, before scale.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);
  // Surface friction and bounce (0..1) for contacts with rigid bodies.
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The world-space box around the shape (empty, at the object, when out of the world).
  Bounds bounds() const;
  // The body this collider moves with, or null for a static collider.
  RigidBody* attachedRigidBody() const;
  // In the world and simulated (enabled, object active, created, not destroying).
  bool IsInWorld() const { return inWorld_; }

  // What the world builds the shape from: local description of the shape.
  enum class ShapeKind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 size = Vector3::One();  // box: full size
    float radius = 0.5f;            // sphere, capsule
    float height = 2.f;             // capsule: full height, ends included
    int direction = 1;              // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<Mesh> mesh;
  };
  virtual ShapeDesc Describe() const = 0;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void SetActiveState(bool active) override;
  // The shape changed: the world rebuilds it before the next step or query.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  void Refresh();
  bool trigger_ = false;
  bool enabled_ = true;
  bool objectActive_ = false;
  bool inWorld_ = false;
  Vector3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0.f;
  void* handle_ = nullptr;  // the world's entry while in the world
};

class BoxCollider : public Collider {
 public:
  HV_CLONEABLE(BoxCollider)
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);
  ShapeDesc Describe() const override;

 private:
  Vector3 size_ = Vector3::One();
};

class SphereCollider : public Collider {
 public:
  HV_CLONEABLE(SphereCollider)
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeDesc Describe() const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis; its height includes both end caps and is never
// less than twice the radius (a shorter height is a sphere).
class CapsuleCollider : public Collider {
 public:
  HV_CLONEABLE(CapsuleCollider)
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }  // 0 X, 1 Y, 2 Z
  void SetDirection(int axis);
  ShapeDesc Describe() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

// A collider from a mesh: the triangles themselves (static colliders, kinematic bodies,
// triggers need convex) or, when convex, their convex hull (works everywhere). A mesh
// without triangles or with non-finite vertices is refused with a log line and the
// collider stays out of the world until a good mesh is set.
class MeshCollider : public Collider {
 public:
  HV_CLONEABLE(MeshCollider)
  void SetMesh(std::shared_ptr<Mesh> mesh);
  std::shared_ptr<Mesh> mesh() const { return mesh_; }
  bool convex() const { return convex_; }
  void SetConvex(bool on);
  ShapeDesc Describe() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
