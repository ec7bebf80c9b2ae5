#pragma once
// Tween shortcuts for rigid bodies: each value is applied with the body's
// MovePosition / MoveRotation, so a kinematic body moves in the physics step and
// pushes and carries what it meets. They update in the fixed step unless told
// otherwise (SetUpdate), and have the body as their target.
//
//   auto* body = platform->AddComponent<engine::RigidBody>();
//   body->SetKinematic(true);
//   engine::TweenBodyLocalMove(*body, {0, 3, 0}, 2.f)->SetLoops(-1, engine::LoopType::Yoyo);
//   engine::TweenBodyLocalRotate(*body, {0, 90, 0}, 1.f, engine::RotationMode::LocalAxisAdd);
//
// Local values are read from the body's transform and turned into world ones through
// its parent (as they stand at each update), so a body on a moving parent follows it.
// Main thread only.

#include "engine/Physics/RigidBody.h"
#include "engine/Tween/PathTweens.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

std::shared_ptr<Tween> TweenBodyMove(RigidBody& body, Vector3 end, float duration);
std::shared_ptr<Tween> TweenBodyLocalMove(RigidBody& body, Vector3 end, float duration);
std::shared_ptr<Tween> TweenBodyRotate(RigidBody& body, Vector3 endEuler, float duration,
                                       RotationMode mode = RotationMode::Shortest);
std::shared_ptr<Tween> TweenBodyLocalRotate(RigidBody& body, Vector3 endEuler, float duration,
                                            RotationMode mode = RotationMode::Shortest);
std::shared_ptr<Tween> TweenBodyPath(RigidBody& body, std::vector<Vector3> waypoints, float duration,
                                     PathOptions options = {});
std::shared_ptr<Tween> TweenBodyLocalPath(RigidBody& body, std::vector<Vector3> waypoints, float duration,
                                          PathOptions options = {});
std::shared_ptr<Tween> TweenBodyJump(RigidBody& body, Vector3 end, float jumpPower, int numJumps, float duration);

}  // namespace engine
