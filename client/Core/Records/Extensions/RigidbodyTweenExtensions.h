#pragma once
// RigidbodyTweenExtensions: tweens that move and rotate a physics body in its
// parent's space through the body's own moves, so that the physics step carries
// what stands on it (moving, rotating and swinging gimmicks). Main thread only.

#include "engine/Math/Vector3.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TransformTweens.h"

#include <memory>

namespace hv {

class RigidbodyTweenExtensions {
 public:
  // The body's local position to endValue; snapping rounds each value to whole
  // numbers. The tween's target is the body.
  static std::shared_ptr<engine::Tween> DOLocalMove(engine::RigidBody& target, engine::Vector3 endValue,
                                                    float duration, bool snapping = false);
  // The body's local rotation to the Euler angles endValue, reached as mode says.
  static std::shared_ptr<engine::Tween> DOLocalRotate(engine::RigidBody& target, engine::Vector3 endValue,
                                                      float duration,
                                                      engine::RotationMode mode = engine::RotationMode::Shortest);
};

}  // namespace hv
