#pragma once
// Tween shortcuts for transforms: position, local position, rotation, local rotation
// and scale, each with the transform as its target (so KillByTarget(&transform)
// finds them, and they stop once its object is destroyed).
//
//   engine::TweenLocalMove(obj->transform(), {0, 1, 0}, 0.5f)->SetEase(engine::Ease::OutBack);
//   engine::TweenLocalRotate(icon->transform(), {0, 0, -360}, 0.8f, engine::RotationMode::Beyond360)
//       ->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
//   engine::TweenScale(card->transform(), 0.f, 0.5f);      // uniform
//
// A shortcut for another property is one function on engine::TweenProperty; see
// ValueTween.h. Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Tween.h"

#include <memory>

namespace engine {

// How a rotation given as Euler angles is reached.
enum class RotationMode {
  Shortest,      // the shorter arc to the end orientation (end angles are only an orientation)
  Beyond360,     // the Euler angles themselves are interpolated: 0 → 720 turns twice
  LocalAxisAdd,  // the angles are added to the start rotation, about its own axes
};

std::shared_ptr<Tween> TweenMove(Transform& transform, Vector3 end, float duration);
std::shared_ptr<Tween> TweenLocalMove(Transform& transform, Vector3 end, float duration);

std::shared_ptr<Tween> TweenRotate(Transform& transform, Vector3 endEuler, float duration,
                                   RotationMode mode = RotationMode::Shortest);
std::shared_ptr<Tween> TweenLocalRotate(Transform& transform, Vector3 endEuler, float duration,
                                        RotationMode mode = RotationMode::Shortest);
// To an orientation given as a quaternion, by the shorter arc.
std::shared_ptr<Tween> TweenRotation(Transform& transform, Quaternion end, float duration);
std::shared_ptr<Tween> TweenLocalRotation(Transform& transform, Quaternion end, float duration);

std::shared_ptr<Tween> TweenScale(Transform& transform, Vector3 end, float duration);
std::shared_ptr<Tween> TweenScale(Transform& transform, float uniformEnd, float duration);

}  // namespace engine
