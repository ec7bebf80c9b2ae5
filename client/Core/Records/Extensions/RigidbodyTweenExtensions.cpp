#include "Core/Records/Extensions/RigidbodyTweenExtensions.h"

#include "engine/Scene/Transform.h"
#include "engine/Tween/ValueTween.h"

#include <cmath>

namespace hv {

namespace {

void MoveToLocal(engine::RigidBody& body, engine::Vector3 local) {
  const engine::Transform* parent = body.transform().parent();
  body.MovePosition(parent ? parent->TransformPoint(local) : local);
}

void RotateToLocal(engine::RigidBody& body, engine::Quaternion local) {
  const engine::Transform* parent = body.transform().parent();
  body.MoveRotation(parent ? parent->rotation() * local : local);
}

}  // namespace

std::shared_ptr<engine::Tween> RigidbodyTweenExtensions::DOLocalMove(engine::RigidBody& target,
                                                                     engine::Vector3 endValue, float duration,
                                                                     bool snapping) {
  return engine::TweenProperty(
      target, [](engine::RigidBody& b) { return b.transform().localPosition(); },
      [snapping](engine::RigidBody& b, engine::Vector3 v) {
        if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
        MoveToLocal(b, v);
      },
      endValue, duration);
}

std::shared_ptr<engine::Tween> RigidbodyTweenExtensions::DOLocalRotate(engine::RigidBody& target,
                                                                       engine::Vector3 endValue, float duration,
                                                                       engine::RotationMode mode) {
  switch (mode) {
    case engine::RotationMode::Beyond360:
      return engine::TweenProperty(
          target, [](engine::RigidBody& b) { return b.transform().localEulerDegrees(); },
          [](engine::RigidBody& b, engine::Vector3 euler) { RotateToLocal(b, engine::Quaternion::Euler(euler)); },
          endValue, duration);
    case engine::RotationMode::LocalAxisAdd: {
      auto start = std::make_shared<engine::Quaternion>();
      return engine::TweenProperty(
          target,
          [start](engine::RigidBody& b) {
            *start = b.transform().localRotation();
            return engine::Vector3::Zero();
          },
          [start](engine::RigidBody& b, engine::Vector3 added) {
            RotateToLocal(b, *start * engine::Quaternion::Euler(added));
          },
          endValue, duration);
    }
    case engine::RotationMode::Shortest: break;
  }
  return engine::TweenProperty(
      target, [](engine::RigidBody& b) { return b.transform().localRotation(); },
      [](engine::RigidBody& b, engine::Quaternion q) { RotateToLocal(b, q); }, engine::Quaternion::Euler(endValue),
      duration);
}

}  // namespace hv
