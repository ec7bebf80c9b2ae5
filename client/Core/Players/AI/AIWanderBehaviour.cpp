/*
 * Turns a target into a movement direction in one pass per update: search, plan, reach check,
 * steer. The order matters: a target found by the search is planned in the same update, and the
 * reach check needs that fresh path, since it drops a target whose path is empty. The steps share
 * the target, the path and the index of the next corner, and their result is left in
 * characterActions.
 */
#include "Core/Players/AI/AIWanderBehaviour.h"

#include "Core/Players/Character/CharacterStateController.h"

#include "engine/Math/Random.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/Layers.h"

#include <array>
#include <cmath>
#include <limits>

namespace hv {

namespace {

// Ignores height, so a target or corner above or below the character can still count as reached.
float HorizontalDistance(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void AIWanderBehaviour::OnCreate() {
  auto* controller = object().GetComponentInParent<CharacterStateController>(true);
  if (!controller) controller = object().GetComponentInChildren<CharacterStateController>(true);
  stateController_ = engine::Ref<CharacterStateController>(controller);
  // Steering writes world directions.
  if (controller) controller->SetMovementReferenceMode(MovementReferenceMode::World);
}

void AIWanderBehaviour::EnterBehaviour(float) {
  // Both timers start full, so the first update searches and plans at once instead of after 3 s
  // and 0.65 s.
  rootTimer_ = rootRefreshTime;
  searchTimer_ = targetRefreshTime;
}

void AIWanderBehaviour::UpdateBehaviour(float dt) {
  rootTimer_ += dt;
  searchTimer_ += dt;
  if (searchTimer_ >= targetRefreshTime) {
    searchTimer_ = 0.f;
    TargetSearch();
  }
  if (rootTimer_ >= rootRefreshTime) {
    rootTimer_ = 0.f;
    Plan();
  }
  ReachCheck();
  Steer();
}

void AIWanderBehaviour::SetTarget(engine::Transform* followTarget, bool forceUpdate) {
  if (followTarget == target_.Get()) return;
  target_ = engine::Ref<engine::Transform>(followTarget);
  // UpdateBehaviour plans once the timer is at least rootRefreshTime, so this makes a plan due;
  // after TargetSearch that happens within the same update. The tiny addend is lost in rounding at
  // 0.65, and the >= test does not need it.
  if (forceUpdate) rootTimer_ = rootRefreshTime + std::numeric_limits<float>::min();
}

void AIWanderBehaviour::TargetSearch() {
  if (target_) return;
  const int layer = engine::Layers::NameToLayer("MoveTarget");
  if (layer < 0) return;
  std::array<engine::Collider*, 64> found{};
  // Trigger colliders count too, and at most 64 hits fit the buffer the random pick draws from.
  const int n = engine::Physics::OverlapSphere(transform().position(), kSearchRadius, found, 1 << layer,
                                               engine::QueryTriggers::Collide);
  if (n <= 0) return;
  engine::Collider* pick = found[static_cast<size_t>(engine::Random::Range(0, n))];
  SetTarget(&pick->transform(), true);
}

void AIWanderBehaviour::Plan() {
  if (!target_) return;
  characterActions.Reset();
  const engine::Vector3 from = transform().position();
  const engine::Vector3 to = target_->position();
  if (mesh_) {
    mesh_->CalculatePath(from, to, engine::NavMesh::kAllAreas, navMeshPath_);
  } else {
    engine::Navigation::CalculatePath(from, to, engine::NavMesh::kAllAreas, navMeshPath_);
  }
  // Corner 0 is the path's start, where the character already stands, so steering begins at corner
  // 1.
  nextCorner_ = 1;
}

void AIWanderBehaviour::ReachCheck() {
  // An empty path counts as arrived, which drops unreachable targets. With a reachDistance of 3, a
  // character 2.5 m from the last corner stops. Until the next plan, a target set without
  // forceUpdate is judged by the old path.
  const bool tracking = target_ && !navMeshPath_.corners.empty() &&
                        HorizontalDistance(transform().position(), navMeshPath_.corners.back()) > reachDistance;
  if (tracking) return;
  target_ = {};
  characterActions.movement.value = engine::Vector2::Zero();
  navMeshPath_.ClearCorners();
}

void AIWanderBehaviour::Steer() {
  const auto& corners = navMeshPath_.corners;
  if (!target_ || corners.size() < 2) return;
  const engine::Vector3 here = transform().position();
  // Several close corners can be passed in one update, but the last one is never skipped, so there
  // is always a corner to aim at.
  while (nextCorner_ + 1 < corners.size() && HorizontalDistance(here, corners[nextCorner_]) <= kCornerReach) {
    ++nextCorner_;
  }
  const engine::Vector3 corner = corners[std::min(nextCorner_, corners.size() - 1)];
  engine::Vector2 direction{corner.x - here.x, corner.z - here.z};
  const float length = direction.magnitude();
  // World x and z become the movement's x and y at unit length: an offset of (3, 4) gives (0.6,
  // 0.8). Almost on the corner, zero avoids dividing by a vanishing length.
  characterActions.movement.value = length > 1e-4f ? direction / length : engine::Vector2::Zero();
}

}  // namespace hv
