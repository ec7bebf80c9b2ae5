/*
 * Holds a body's settings, velocities, accumulated forces and requested pose, and keeps the
 * PhysicsWorld informed about them. Registration follows SetActiveState, and the setters for kind,
 * mass, damping, gravity and constraints report through Changed, which reaches the world only
 * while the body is registered. Forces and pose requests collect in the object until the fixed
 * step, when ApplyPendingMoves writes the requested pose to the transform. Setters that take
 * floats or vectors refuse non-finite input and keep the old value.
 */
#include "engine/Physics/RigidBody.h"

#include "engine/Core/Debug.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Scene/Transform.h"

#include <cmath>

namespace engine {

namespace {
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
}  // namespace

// Accumulated forces, pending moves, registered_ and handle_ are left out on purpose of the list:
// they take their defaults, so a copy starts outside the world and needs its own AddBody.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      kinematic_(other.kinematic_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      interpolation_(other.interpolation_),
      collisionDetection_(other.collisionDetection_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

// Uses Find rather than Current, so that destroying a body never creates a world just to leave it.
RigidBody::~RigidBody() {
  if (!registered_) return;
  if (auto* world = PhysicsWorld::Find()) world->RemoveBody(this);
}

void RigidBody::OnCreate() {}

void RigidBody::SetActiveState(bool active) {
  // A body being destroyed counts as inactive whatever the argument says. The comparison below
  // drops repeated calls, so AddBody and RemoveBody strictly alternate.
  const bool should = active && IsCreated() && !IsDestroying();
  if (should == registered_) return;
  registered_ = should;
  if (should) {
    PhysicsWorld::Current().AddBody(this);
  } else if (auto* world = PhysicsWorld::Find()) {
    world->RemoveBody(this);
  }
}

void RigidBody::OnDestroy() { SetActiveState(false); }

void RigidBody::Changed() {
  if (!registered_) return;
  if (auto* world = PhysicsWorld::Find()) world->BodyChanged(this);
}

void RigidBody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  Changed();
}

void RigidBody::SetMass(float m) {
  // Zero is refused here, while both drag setters accept it: SetMass(0) logs and leaves the
  // previous mass, 1 by default.
  if (!std::isfinite(m) || m <= 0.f) {
    Debug::LogWarning("RigidBody {}: mass {} refused", name(), m);
    return;
  }
  mass_ = m;
  Changed();
}

void RigidBody::SetDrag(float d) {
  if (!std::isfinite(d) || d < 0.f) {
    Debug::LogWarning("RigidBody {}: drag {} refused", name(), d);
    return;
  }
  drag_ = d;
  Changed();
}

void RigidBody::SetAngularDrag(float d) {
  if (!std::isfinite(d) || d < 0.f) {
    Debug::LogWarning("RigidBody {}: angular drag {} refused", name(), d);
    return;
  }
  angularDrag_ = d;
  Changed();
}

void RigidBody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  Changed();
}

void RigidBody::SetConstraints(RigidBodyConstraints c) {
  constraints_ = c;
  Changed();
}

void RigidBody::SetVelocity(Vector3 v) {
  if (!v.IsFinite()) {
    Debug::LogWarning("RigidBody {}: non-finite velocity refused", name());
    return;
  }
  velocity_ = v;
}

void RigidBody::SetAngularVelocity(Vector3 v) {
  if (!v.IsFinite()) {
    Debug::LogWarning("RigidBody {}: non-finite angular velocity refused", name());
    return;
  }
  angularVelocity_ = v;
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  if (!force.IsFinite()) {
    Debug::LogWarning("RigidBody {}: non-finite force refused", name());
    return;
  }
  // Modes reduce to two sums, one of forces and one of impulses. The mass-independent modes are
  // multiplied by the mass at the time of the call: with mass 2, a VelocityChange of 3 adds an
  // impulse of 6.
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass_; break;
  }
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!torque.IsFinite()) {
    Debug::LogWarning("RigidBody {}: non-finite torque refused", name());
    return;
  }
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: torque_ += torque; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: angularImpulse_ += torque; break;
  }
}

Vector3 RigidBody::position() const {
  // A requested move is visible here before the transform has it, so reading the position back
  // after MovePosition gives the new value.
  if (pendingPosition_) return *pendingPosition_;
  return owner() ? transform().position() : Vector3::Zero();
}

Quaternion RigidBody::rotation() const {
  if (pendingRotation_) return *pendingRotation_;
  return owner() ? transform().rotation() : Quaternion::Identity();
}

void RigidBody::MovePosition(Vector3 p) {
  if (!p.IsFinite()) {
    Debug::LogWarning("RigidBody {}: non-finite position refused", name());
    return;
  }
  pendingPosition_ = p;
}

void RigidBody::MoveRotation(Quaternion q) {
  if (!Finite(q)) {
    Debug::LogWarning("RigidBody {}: non-finite rotation refused", name());
    return;
  }
  pendingRotation_ = q.normalized();
}

void RigidBody::ApplyPendingMoves() {
  if (!owner()) return;
  // Position and rotation are independent: a part that was not requested stays as the transform
  // has it. Resetting both afterwards makes each request apply once and turns HasPendingMove
  // false.
  if (pendingPosition_) transform().SetPosition(*pendingPosition_);
  if (pendingRotation_) transform().SetRotation(*pendingRotation_);
  pendingPosition_.reset();
  pendingRotation_.reset();
}

}  // namespace engine
