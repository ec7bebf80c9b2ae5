/*
 * Keeps the settings of joints and signs them in and out of the physics world. Accepted changes
 * are stored and set a dirty flag, which the world picks up at its next step, so the setters never
 * touch the simulation themselves. Creation makes sure there is a body and registers the joint;
 * destruction takes it out again, and registered_ keeps that to a single removal.
 */
#include "engine/Physics/Joint.h"

#include "engine/Core/Debug.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/RigidBody.h"

#include <cmath>
#include <utility>

namespace engine {

// dirty_ and registered_ are left at their defaults (true and false): the copy is not known to the
// world until its own OnCreate adds it.
Joint::Joint(const Joint& other)
    : Component(other),
      connected_(other.connected_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      enabled_(other.enabled_) {}

Joint::~Joint() {
  // OnDestroy clears the flag, so this removes a joint only when it is still registered on
  // deletion.
  if (!registered_) return;
  if (auto* world = PhysicsWorld::Find()) world->RemoveJoint(this);
}

void Joint::OnCreate() {
  // A joint moves a body: the object gets one if it has none.
  if (!GetComponent<RigidBody>()) object().AddComponent<RigidBody>();
  PhysicsWorld::Current().AddJoint(this);
  registered_ = true;
}

void Joint::OnDestroy() {
  if (!registered_) return;
  // Cleared before the removal, so the destructor does not remove the joint a second time.
  registered_ = false;
  if (auto* world = PhysicsWorld::Find()) world->RemoveJoint(this);
}

RigidBody* Joint::connectedBody() const { return connected_.Get(); }

void Joint::SetConnectedBody(RigidBody* body) {
  connected_ = body;
  dirty_ = true;
}

void Joint::SetAnchor(Vector3 a) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) {
    Debug::LogWarning("Joint {}: non-finite anchor refused", name());
    return;
  }
  anchor_ = a;
  dirty_ = true;
}

void Joint::SetAxis(Vector3 a) {
  // The bound is on the squared length: axes shorter than 1e-5 are refused, as they give no
  // reliable direction to normalize.
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z) || a.squaredLength() < 1e-10f) {
    Debug::LogWarning("Joint {}: axis refused (zero or non-finite)", name());
    return;
  }
  axis_ = a.normalized();
  dirty_ = true;
}

void Joint::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  dirty_ = true;
}

// Finiteness is checked first because a comparison with NaN is false and would skip the swap.
// Limits {30, 0} are stored as 0..30.
void HingeJoint::SetLimits(JointLimits l) {
  if (!std::isfinite(l.min) || !std::isfinite(l.max)) {
    Debug::LogWarning("HingeJoint {}: non-finite limits refused", name());
    return;
  }
  if (l.min > l.max) {
    Debug::LogWarning("HingeJoint {}: limits {}..{} inverted, swapped", name(), l.min, l.max);
    std::swap(l.min, l.max);
  }
  limits_ = l;
  MarkDirty();
}

void HingeJoint::SetUseLimits(bool on) {
  useLimits_ = on;
  MarkDirty();
}

// All or nothing: one bad value leaves the whole previous spring in place, the on flag included.
void HingeJoint::SetSpring(bool on, float strength, float damper, float targetAngle) {
  if (!std::isfinite(strength) || !std::isfinite(damper) || !std::isfinite(targetAngle) || strength < 0 ||
      damper < 0) {
    Debug::LogWarning("HingeJoint {}: spring refused", name());
    return;
  }
  useSpring_ = on;
  springStrength_ = strength;
  springDamper_ = damper;
  springTarget_ = targetAngle;
  MarkDirty();
}

float HingeJoint::angle() const {
  auto* world = PhysicsWorld::Find();
  // Without a world there is no angle to measure, so the result is 0.
  return world ? world->HingeAngle(*this) : 0.f;
}

void ConfigurableJoint::SetMotion(JointAxis a, JointMotion m) {
  // JointAxis runs from 0 to 2 and serves directly as the array index.
  linear_[static_cast<int>(a)] = m;
  MarkDirty();
}

void ConfigurableJoint::SetAngularMotion(JointAxis a, JointMotion m) {
  angular_[static_cast<int>(a)] = m;
  MarkDirty();
}

void ConfigurableJoint::SetLinearLimit(float limit) {
  if (!std::isfinite(limit) || limit < 0) {
    Debug::LogWarning("ConfigurableJoint {}: linear limit {} refused", name(), limit);
    return;
  }
  linearLimit_ = limit;
  MarkDirty();
}

void ConfigurableJoint::SetAngularLimit(float degrees) {
  if (!std::isfinite(degrees) || degrees < 0) {
    Debug::LogWarning("ConfigurableJoint {}: angular limit {} refused", name(), degrees);
    return;
  }
  angularLimit_ = degrees;
  MarkDirty();
}

void ConfigurableJoint::SetLinearDrive(float spring, float damper) {
  if (!std::isfinite(spring) || !std::isfinite(damper) || spring < 0 || damper < 0) {
    Debug::LogWarning("ConfigurableJoint {}: drive refused", name());
    return;
  }
  driveSpring_ = spring;
  driveDamper_ = damper;
  MarkDirty();
}

}  // namespace engine
