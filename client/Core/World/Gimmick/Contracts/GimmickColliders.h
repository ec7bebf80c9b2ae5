#pragma once
// The collider set-up that gimmicks share: the node's collider (from the area build),
// a mesh collider made convex so that it can move with a body or act as a trigger.
//
//   if (auto* c = hv::GimmickColliders::Convex(object())) c->SetTrigger(true);
//
// Main thread only.

#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

struct GimmickColliders {
  // The object's first collider, a mesh collider made convex; none without a collider.
  static engine::Collider* Convex(engine::SceneObject& object) {
    auto* collider = object.GetComponent<engine::Collider>();
    if (auto* mesh = dynamic_cast<engine::MeshCollider*>(collider)) mesh->SetConvex(true);
    return collider;
  }
};

}  // namespace hv
