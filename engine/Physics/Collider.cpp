/*
 * Holds the settings of colliders and keeps the physics world in step with them. Refresh() decides
 * whether a collider belongs in the world, and setters that change a shape or its material report
 * through MarkShapeDirty(), which is silent while the collider is outside. Numeric setters refuse
 * bad values with a warning and keep the old ones. Each shape class hands over its data through
 * Describe().
 */
#include "engine/Physics/Collider.h"

#include "engine/Core/Debug.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Render/Mesh.h"
#include "engine/Scene/Transform.h"

#include <cmath>

namespace engine {

namespace {
// The finite test is what stops infinity, which would pass f > 0.
bool PositiveSize(float f) { return std::isfinite(f) && f > 0.f; }
}  // namespace

// inWorld_ and objectActive_ are not copied: they tell where the other collider stands, and a copy
// has to enter the world through its own Refresh().
Collider::Collider(const Collider& other)
    : Component(other),
      trigger_(other.trigger_),
      enabled_(other.enabled_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

// Covers a collider that is deleted while still in the world, which would otherwise keep a
// dangling pointer. The derived shape is already destroyed at this point.
Collider::~Collider() {
  if (!inWorld_) return;
  if (auto* world = PhysicsWorld::Find()) world->RemoveCollider(this);
}

void Collider::OnCreate() {}

// Leaves the world only if IsDestroying() is already true here, since Refresh() decides by it.
void Collider::OnDestroy() { Refresh(); }

void Collider::SetActiveState(bool active) {
  objectActive_ = active;
  Refresh();
}

// Can be called at any time: it acts only when the wanted state differs from inWorld_. The flag is
// set before the world is called, so a nested call finds nothing left to do. An enabled collider
// on an inactive object stays out until both flags are true.
void Collider::Refresh() {
  const bool should = enabled_ && objectActive_ && IsCreated() && !IsDestroying();
  if (should == inWorld_) return;
  inWorld_ = should;
  if (should) {
    PhysicsWorld::Current().AddCollider(this);
  } else if (auto* world = PhysicsWorld::Find()) {
    world->RemoveCollider(this);
  }
}

// Outside the world the new value is simply stored, to be found there when the collider is added.
void Collider::MarkShapeDirty() {
  if (!inWorld_) return;
  if (auto* world = PhysicsWorld::Find()) world->ColliderChanged(this);
}

void Collider::SetTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  MarkShapeDirty();
}

void Collider::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Refresh();
}

void Collider::SetCenter(Vector3 c) {
  if (!c.IsFinite()) {
    Debug::LogWarning("Collider {}: non-finite centre refused", name());
    return;
  }
  center_ = c;
  MarkShapeDirty();
}

// There is no upper limit: 1.5 is accepted, -0.1 is not.
void Collider::SetFriction(float f) {
  if (!std::isfinite(f) || f < 0.f) {
    Debug::LogWarning("Collider {}: friction {} refused", name(), f);
    return;
  }
  friction_ = f;
  MarkShapeDirty();
}

void Collider::SetBounciness(float b) {
  if (!std::isfinite(b) || b < 0.f || b > 1.f) {
    Debug::LogWarning("Collider {}: bounciness {} refused", name(), b);
    return;
  }
  bounciness_ = b;
  MarkShapeDirty();
}

// Outside the world this is a box of zero size at the object's position, without center_, or at
// the origin when there is no owner.
Bounds Collider::bounds() const {
  if (!inWorld_) return Bounds(owner() ? transform().position() : Vector3::Zero(), Vector3::Zero());
  return PhysicsWorld::Current().ColliderBounds(*this);
}

// The search starts at the collider's own object and goes up, so the nearest body wins.
RigidBody* Collider::attachedRigidBody() const {
  if (!owner()) return nullptr;
  for (const SceneObject* o = owner(); o; o = o->parent()) {
    if (auto* body = o->GetComponent<RigidBody>()) return body;
  }
  return nullptr;
}

/* SHAPES */

void BoxCollider::SetSize(Vector3 size) {
  // Zero is allowed on an axis, unlike a sphere's or capsule's radius.
  if (!size.IsFinite() || size.x < 0.f || size.y < 0.f || size.z < 0.f) {
    Debug::LogWarning("BoxCollider {}: size ({}, {}, {}) refused", name(), size.x, size.y, size.z);
    return;
  }
  size_ = size;
  MarkShapeDirty();
}

Collider::ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.size = size_;
  return d;
}

void SphereCollider::SetRadius(float radius) {
  if (!PositiveSize(radius)) {
    Debug::LogWarning("SphereCollider {}: radius {} refused", name(), radius);
    return;
  }
  radius_ = radius;
  MarkShapeDirty();
}

Collider::ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius_;
  return d;
}

void CapsuleCollider::SetRadius(float radius) {
  if (!PositiveSize(radius)) {
    Debug::LogWarning("CapsuleCollider {}: radius {} refused", name(), radius);
    return;
  }
  radius_ = radius;
  MarkShapeDirty();
}

// The height is not compared with the radius, so one below the diameter is stored and described as
// given.
void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height) || height < 0.f) {
    Debug::LogWarning("CapsuleCollider {}: height {} refused", name(), height);
    return;
  }
  height_ = height;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Debug::LogWarning("CapsuleCollider {}: direction {} refused", name(), axis);
    return;
  }
  direction_ = axis;
  MarkShapeDirty();
}

Collider::ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

// Reports even when the same mesh is set again, and takes null as well.
void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  MarkShapeDirty();
}

void MeshCollider::SetConvex(bool on) {
  if (convex_ == on) return;
  convex_ = on;
  MarkShapeDirty();
}

Collider::ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.kind = convex_ ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
  d.mesh = mesh_;
  return d;
}

}  // namespace engine
