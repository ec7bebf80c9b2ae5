/*
 * Walks an object along a path on a navigation mesh. A new target is only recorded; the next
 * update turns it into corners, and later updates use those up, moving the transform by speed
 * times the frame's delta. next_ indexes the corner ahead, and once it reaches the end of the list
 * the agent has arrived.
 */
#include "engine/Navigation/NavAgent.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/Transform.h"

#include <cmath>

namespace engine {

const NavMesh* NavAgent::Mesh() const { return mesh_ ? mesh_.get() : Navigation::mesh().get(); }

bool NavAgent::SetDestination(Vector3 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
  destination_ = target;
  pending_ = true;
  return true;
}

void NavAgent::ResetPath() {
  path_.ClearCorners();
  next_ = 0;
  pending_ = false;
  velocity_ = Vector3::Zero();
}

bool NavAgent::Warp(Vector3 p) {
  const NavMesh* mesh = Mesh();
  NavMeshHit hit;
  const auto& s = mesh ? mesh->settings() : NavMeshBuildSettings{};
  // With radius 0.5 and height 2 the reach is max(1, 2) = 2. A miss returns before the transform
  // or path is touched.
  if (!mesh || !mesh->SamplePosition(p, hit, std::max(2 * s.agentRadius, s.agentHeight), areaMask)) return false;
  transform().SetPosition(hit.position);
  ResetPath();
  return true;
}

float NavAgent::remainingDistance() const {
  if (pending_) return std::numeric_limits<float>::infinity();
  if (!hasPath()) return 0.f;
  Vector3 at = transform().position();
  float d = 0;
  for (size_t i = next_; i < path_.corners.size(); ++i) {
    d += (path_.corners[i] - at).magnitude();
    at = path_.corners[i];
  }
  return d;
}

void NavAgent::Plan() {
  pending_ = false;
  next_ = 0;
  const NavMesh* mesh = Mesh();
  if (!mesh || !mesh->CalculatePath(transform().position(), destination_, areaMask, path_)) {
    path_.ClearCorners();
    return;
  }
  next_ = 1;  // the first corner is where the agent stands
}

void NavAgent::OnUpdate() {
  // Planning comes before the stopped test, so a stopped agent still gets its path and can leave
  // as soon as it is released.
  if (pending_) Plan();
  velocity_ = Vector3::Zero();
  if (stopped_ || !hasPath()) return;
  const float dt = static_cast<float>(Time::deltaTime());
  Vector3 pos = transform().position();
  const Vector3 start = pos;
  float step = speed * dt;
  while (step > 0 && next_ < path_.corners.size()) {
    const bool last = next_ + 1 == path_.corners.size();
    const Vector3 to = path_.corners[next_];
    const Vector3 d = to - pos;
    const float dist = d.magnitude();
    const float stopAt = last ? stoppingDistance : 0.f;
    // On the last corner only, the agent halts short: with 5 left, stoppingDistance 1 and a step
    // of 4.5 it moves 4. At other corners the unused step carries on to the next one.
    if (dist - stopAt <= step) {
      pos = dist > stopAt && dist > 0 ? pos + d * ((dist - stopAt) / dist) : pos;
      step -= std::max(dist - stopAt, 0.f);
      ++next_;
      if (last) next_ = path_.corners.size();
    } else {
      pos = pos + d * (step / dist);
      step = 0;
    }
  }
  transform().SetPosition(pos);
  if (dt > 0) velocity_ = (pos - start) * (1.f / dt);
  Vector3 flat{velocity_.x, 0, velocity_.z};
  if (updateRotation && flat.squaredLength() > 1e-8f) {
    const Quaternion want = Quaternion::LookRotation(flat.normalized());
    transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), want, angularSpeed * dt));
  }
}

}  // namespace engine
