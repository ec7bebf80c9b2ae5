/*
 * Computes a rig camera's pose and keeps the registry through which a director finds the enabled
 * ones. UpdateState damps body_ towards DesiredPosition, pulls the camera in along the line from
 * the look point, turns it and adds cameraOffset last. body_, pullIn_ and the rotation carry over
 * between frames; OnEnable sets fresh_ so that the next update snaps instead.
 */
#include "engine/CameraRig/RigCamera.h"

#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Leaves 1% of the gap after `damping` seconds, however the time is split: with damping 1, eight
// steps of 0.125 s each leave about 56%, together 1%. The negated tests also catch NaN.
float DampFraction(float damping, float dt) {
  if (!(damping > 0)) return 1.f;
  if (!(dt > 0)) return 0.f;
  return 1.f - std::pow(0.01f, dt / damping);
}

uint64_t detail::RigCameraRegistry::Add(RigCamera* c) {
  // Removing first prevents a duplicate entry, and the growing counter makes the latest enable win
  // ties.
  Remove(c);
  cameras_.emplace_back(c);
  return next_++;
}

void detail::RigCameraRegistry::Remove(RigCamera* c) {
  std::erase_if(cameras_, [c](const Ref<RigCamera>& r) { return !r || r.Get() == c; });
}

std::vector<RigCamera*> detail::RigCameraRegistry::Enabled() {
  std::vector<RigCamera*> out;
  for (auto& r : cameras_) {
    if (auto* c = r.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

void RigCamera::OnEnable() {
  enableOrder_ = FrameLoop::Current().Service<detail::RigCameraRegistry>().Add(this);
  fresh_ = true;
}

void RigCamera::OnDisable() {
  if (auto* r = FrameLoop::Current().FindService<detail::RigCameraRegistry>()) r->Remove(this);
}

bool RigCamera::DesiredPosition(float /*dt*/, Vector3& out) {
  Transform* f = follow();
  if (!f) return false;
  out = f->position() + (offsetInTargetSpace ? f->rotation() * followOffset : followOffset);
  return true;
}

bool RigCamera::LookPoint(Vector3& out) const {
  if (Transform* t = lookAt()) {
    out = t->position();
    return true;
  }
  return false;
}

void RigCamera::UpdateState(float dt) {
  const bool snap = fresh_;
  fresh_ = false;
  if (snap) {
    // Without a follow target the body stays where its object stood at this update.
    body_ = transform().position();
    state_.rotation = transform().rotation();
    pullIn_ = 0;
  }
  Vector3 desired;
  if (DesiredPosition(dt, desired)) body_ = snap ? desired : body_ + (desired - body_) * DampFraction(positionDamping, dt);
  Vector3 position = body_;
  Vector3 aim;
  Quaternion rotation = state_.rotation;
  if (LookPoint(aim)) {
    // The result is not stored in body_, so obstacles never disturb the position damping.
    position = PullIn(body_, aim, snap ? -1.f : dt);
    const Vector3 dir = aim - position;
    // A camera sitting on its aim point has no direction to look in and keeps its rotation.
    if (dir.squaredLength() > 1e-10f) rotation = Quaternion::LookRotation(dir.normalized());
  } else if (Transform* f = follow(); f && offsetInTargetSpace) {
    rotation = f->rotation();
  }
  state_.rotation = snap ? rotation : Quaternion::Slerp(state_.rotation, rotation, DampFraction(rotationDamping, dt));
  state_.position = position + state_.rotation * cameraOffset;
  state_.fieldOfView = fieldOfView;
}

Vector3 RigCamera::PullIn(Vector3 body, Vector3 origin, float dt) {
  if (!obstacleQuery) return body;
  const Vector3 d = body - origin;
  const float full = d.magnitude();
  if (full < 1e-4f) return body;
  const Vector3 dir = d * (1.f / full);
  float hitDistance = full;
  const bool hit = obstacleQuery(Ray(origin, dir), obstacleRadius, full, obstacleLayerMask, &hitDistance);
  // The inner min keeps the lower bound from exceeding `full`. A hit at 2 on a 6 m line allows 2,
  // so 4 is wanted as pull-in.
  const float allowed =
      hit && std::isfinite(hitDistance) ? std::clamp(hitDistance, std::min(minimumDistance, full), full) : full;
  // Tracked as how far in from the body, so that a clear view follows the body freely.
  const float want = full - allowed;
  if (dt < 0 || want >= pullIn_) {
    pullIn_ = want;  // in at once
  } else {
    pullIn_ += (want - pullIn_) * DampFraction(obstacleRecovery, dt);
  }
  // `full` may have shrunk since the last frame; an older, larger pull-in would put the camera
  // beyond the origin.
  pullIn_ = std::clamp(pullIn_, 0.f, full);
  return origin + dir * (full - pullIn_);
}

}  // namespace engine
