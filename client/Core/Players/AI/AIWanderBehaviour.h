#pragma once
// AIWanderBehaviour: an AI behaviour that wanders between the world's move targets
// (objects with a collider on the layer "MoveTarget"). Every targetRefreshTime seconds
// without a target it picks one at random within 50 m; every rootRefreshTime seconds
// it plans a path to it on the navigation mesh; each update it steers towards the next
// corner of that path (so it walks along the mesh, never across a gap), and it drops
// the target once within reachDistance of the path's end (horizontally) or when no
// path was found.
//
//   auto* wander = npc->AddComponent<hv::AIWanderBehaviour>();
//   brain->aiBehaviour = engine::Ref<hv::CharacterAIBehaviour>(wander);
//   brain->isAI = true;
//
// Uses the loop's navigation mesh (engine::Navigation) unless given one. Main thread only.

#include "Core/Players/AI/CharacterAIBehaviour.h"

#include "engine/Navigation/NavMesh.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <memory>

namespace hv {

class CharacterStateController;

class AIWanderBehaviour : public CharacterAIBehaviour {
 public:
  static constexpr float kSearchRadius = 50.f;
  // Within this horizontal distance a corner counts as passed.
  static constexpr float kCornerReach = 0.25f;

  float reachDistance = 3.f;
  float rootRefreshTime = 0.65f;
  float targetRefreshTime = 3.f;

  void SetNavMesh(std::shared_ptr<engine::NavMesh> mesh) { mesh_ = std::move(mesh); }

  void EnterBehaviour(float dt) override;
  void UpdateBehaviour(float dt) override;
  // Nothing when it is the target already; with forceUpdate the next update plans.
  void SetTarget(engine::Transform* followTarget, bool forceUpdate);
  void TargetSearch();

  engine::Transform* Target() const { return target_.Get(); }
  const engine::NavMeshPath& NavMeshPath() const { return navMeshPath_; }

 protected:
  void OnCreate() override;
  void OnEnable() override { navMeshPath_ = engine::NavMeshPath(); }

 private:
  void Plan();
  void Steer();
  void ReachCheck();

  float rootTimer_ = 0.f;
  float searchTimer_ = 0.f;
  engine::Ref<engine::Transform> target_;
  engine::NavMeshPath navMeshPath_;
  size_t nextCorner_ = 1;
  engine::Ref<CharacterStateController> stateController_;
  std::shared_ptr<engine::NavMesh> mesh_;
};

}  // namespace hv
