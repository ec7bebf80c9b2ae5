#include "engine/Tween/TransformTweens.h"

#include "engine/Tween/ValueTween.h"

namespace engine {

std::shared_ptr<Tween> TweenMove(Transform& transform, Vector3 end, float duration) {
  return TweenProperty(transform, &Transform::position, &Transform::SetPosition, end, duration);
}

std::shared_ptr<Tween> TweenLocalMove(Transform& transform, Vector3 end, float duration) {
  return TweenProperty(transform, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}

std::shared_ptr<Tween> TweenRotate(Transform& transform, Vector3 endEuler, float duration, RotationMode mode) {
  switch (mode) {
    case RotationMode::Beyond360:
      return TweenProperty(transform, &Transform::eulerDegrees, &Transform::SetEulerDegrees, endEuler, duration);
    case RotationMode::LocalAxisAdd: {
      // World rotation = start × the added turn, so the turn is about the start's own axes.
      auto startRotation = std::make_shared<Quaternion>();
      return TweenProperty(
          transform,
          [startRotation](Transform& t) {
            *startRotation = t.rotation();
            return Vector3::Zero();
          },
          [startRotation](Transform& t, Vector3 added) { t.SetRotation(*startRotation * Quaternion::Euler(added)); },
          endEuler, duration);
    }
    case RotationMode::Shortest: break;
  }
  return TweenRotation(transform, Quaternion::Euler(endEuler), duration);
}

std::shared_ptr<Tween> TweenLocalRotate(Transform& transform, Vector3 endEuler, float duration, RotationMode mode) {
  switch (mode) {
    case RotationMode::Beyond360:
      return TweenProperty(transform, &Transform::localEulerDegrees, &Transform::SetLocalEulerDegrees, endEuler,
                           duration);
    case RotationMode::LocalAxisAdd: {
      auto startRotation = std::make_shared<Quaternion>();
      return TweenProperty(
          transform,
          [startRotation](Transform& t) {
            *startRotation = t.localRotation();
            return Vector3::Zero();
          },
          [startRotation](Transform& t, Vector3 added) {
            t.SetLocalRotation(*startRotation * Quaternion::Euler(added));
          },
          endEuler, duration);
    }
    case RotationMode::Shortest: break;
  }
  return TweenLocalRotation(transform, Quaternion::Euler(endEuler), duration);
}

std::shared_ptr<Tween> TweenRotation(Transform& transform, Quaternion end, float duration) {
  return TweenProperty(transform, &Transform::rotation, &Transform::SetRotation, end, duration);
}

std::shared_ptr<Tween> TweenLocalRotation(Transform& transform, Quaternion end, float duration) {
  return TweenProperty(transform, &Transform::localRotation, &Transform::SetLocalRotation, end, duration);
}

std::shared_ptr<Tween> TweenScale(Transform& transform, Vector3 end, float duration) {
  return TweenProperty(transform, &Transform::localScale, &Transform::SetLocalScale, end, duration);
}

std::shared_ptr<Tween> TweenScale(Transform& transform, float uniformEnd, float duration) {
  return TweenScale(transform, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}

}  // namespace engine
