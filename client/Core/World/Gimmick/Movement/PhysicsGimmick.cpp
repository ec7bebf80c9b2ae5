/*
 * Turns a node into a weightless, damped body that can rotate about one axis and keeps it between
 * two angles. Init prepares collider and body and derives the limits from the start pose; after
 * that each physics step reads the angle afresh and, beyond a limit, rotates the body back to it.
 */
#include "Core/World/Gimmick/Movement/PhysicsGimmick.h"

#include "Core/World/Gimmick/Contracts/GimmickColliders.h"

#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>

namespace hv {

namespace {
// A reversed axis shares the index of its plain one, and -1 means no axis, for which neither
// constraints nor limits are set.
int AxisIndex(ExtraOptions::Axis::AxisType axis) {
  using A = ExtraOptions::Axis::AxisType;
  switch (axis) {
    case A::X:
    case A::X_Reverse: return 0;
    case A::Y:
    case A::Y_Reverse: return 1;
    case A::Z:
    case A::Z_Reverse: return 2;
    default: return -1;
  }
}

// The remainder can be negative, so -35 needs a full turn added to become 325.
float Positive(float degrees) {
  float a = std::fmod(degrees, 360.f);
  return a < 0 ? a + 360.f : a;
}
}  // namespace

float PhysicsGimmick::LocalAngle() const {
  const engine::Vector3 e = transform().localEulerDegrees();
  const int i = AxisIndex(axis_);
  return Positive(i == 0 ? e.x : i == 1 ? e.y : e.z);
}

void PhysicsGimmick::Init() {
  GimmickColliders::Convex(object());
  auto* body = GetComponent<engine::RigidBody>();
  if (!body) body = object().AddComponent<engine::RigidBody>();
  body->SetMass(mass_ > 0 && std::isfinite(mass_) ? mass_ : 1.f);
  body->SetDrag(5.f);
  body->SetAngularDrag(3.f);
  body->SetUseGravity(false);
  using C = engine::RigidBodyConstraints;
  const int index = AxisIndex(axis_);
  if (index == 0) body->SetConstraints(C::FreezePosition | C::FreezeRotationY | C::FreezeRotationZ);
  if (index == 1) body->SetConstraints(C::FreezePosition | C::FreezeRotationX | C::FreezeRotationZ);
  if (index == 2) body->SetConstraints(C::FreezePosition | C::FreezeRotationX | C::FreezeRotationY);
  initialized_ = true;
  if (index < 0) return;
  // Truncated as the option asks, after undoing the quaternion round trip's last bits
  // (an authored 10 reads back as 9.9999).
  const float angle = LocalAngle();
  const int32_t start = static_cast<int32_t>(std::trunc(angle + 1e-3f));
  // The lower limit must be worked out first, since the next line overwrites the width it needs:
  // start 10 and width 30 give -20 and 40.
  minAngle_ = start - maxAngle_;
  maxAngle_ = start + maxAngle_;
}

void PhysicsGimmick::OnFixedStep() {
  if (!initialized_ || AxisIndex(axis_) < 0) return;
  float a = LocalAngle();
  // Limits can be negative while the angle read is 0..360, so 325 is compared as -35.
  if (a > 180.f) a -= 360.f;
  if (a > static_cast<float>(maxAngle_)) {
    TurnTo(static_cast<float>(maxAngle_));
  } else if (a < static_cast<float>(minAngle_)) {
    TurnTo(static_cast<float>(minAngle_));
  }
}

void PhysicsGimmick::TurnTo(float limit) {
  engine::Vector3 e = transform().localEulerDegrees();
  const int i = AxisIndex(axis_);
  (i == 0 ? e.x : i == 1 ? e.y : e.z) = limit;
  const engine::Quaternion local = engine::Quaternion::Euler(e);
  engine::Transform* parent = transform().parent();
  // The body is turned in world space, so the parent's rotation has to be applied to the local one
  // first.
  const engine::Quaternion world = parent ? parent->rotation() * local : local;
  if (auto* body = GetComponent<engine::RigidBody>()) {
    body->MoveRotation(world);
  } else {
    transform().SetLocalRotation(local);
  }
}

}  // namespace hv
