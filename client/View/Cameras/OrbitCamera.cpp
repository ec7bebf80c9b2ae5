/*
 * Keeps a camera on a sphere around an origin, given by distance, elevation and azimuth, and lets
 * it coast after a fast pan, dolly or orbit. Setters and gesture methods change these values, drop
 * the current forces and set dirty_; a large enough gesture then records a new force. Each later
 * frame OnUpdate damps that force, applies it and recomputes the transform if dirty_ is set. Only
 * UpdatePosition moves the camera, so changes show at the next update.
 */
#include "View/Cameras/OrbitCamera.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hv {

namespace {
// Degrees in one call: a turn of 4 on an axis goes on coasting, a turn of 3 does not.
constexpr float kOrbitForceThreshold = 3.6f;
constexpr float kOrbitStopThreshold = 0.036f;
// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float kNonZeroSquared = 1e-10f;
}  // namespace

void OrbitCamera::OnCreate() { srcCamera_ = GetComponent<engine::Camera>(); }

// Inertia comes before the position, so that a coasting step is visible in the same frame.
void OrbitCamera::OnUpdate() {
  // The first frame only places the camera: nothing can be coasting yet.
  if (firstFrameDone_) ApplyInertia();
  firstFrameDone_ = true;
  UpdatePosition();
}

// std::clamp needs minDistance to be no greater than maxDistance; the elevation limits below need
// the same order.
float OrbitCamera::ClampDistance(float d) const { return std::clamp(d, minDistance, maxDistance); }
float OrbitCamera::ClampElevation(float e) const { return std::clamp(e, minDegreesX, maxDegreesX); }

// A new input ends any coasting. Callers that start a force must set it after this call, which
// would otherwise erase it.
void OrbitCamera::StopAndMark() {
  ClearForces();
  dirty_ = true;
}

void OrbitCamera::SetOrigin(engine::Vector3 value) {
  origin_ = value;
  StopAndMark();
}

void OrbitCamera::SetDistance(float value) {
  distance_ = ClampDistance(value);
  StopAndMark();
}

// x is the elevation and is clamped; y is the azimuth, which may grow past 360 because only its
// sine and cosine are used.
void OrbitCamera::SetDegrees(engine::Vector2 value) {
  degrees_ = {ClampElevation(value.x), value.y};
  StopAndMark();
}

// Transforms a direction, so the camera's position does not enter. The z of 0 keeps the shift in
// the camera's own plane.
engine::Vector3 OrbitCamera::CameraPlaneOffset(engine::Vector2 delta) const {
  return transform().localToWorldMatrix().MultiplyVector({delta.x, delta.y, 0.f});
}

void OrbitCamera::TranslateBy(engine::Vector2 delta) {
  origin_ += CameraPlaneOffset(delta);
  StopAndMark();
  // The threshold grows with the distance: at 50, a pan must be longer than 0.5 to coast.
  if (delta.magnitude() > distance_ / 100.f) moveForce_ = {delta.x, delta.y, 0.f};
}

void OrbitCamera::DollyBy(float delta) {
  distance_ = ClampDistance(distance_ + delta);
  StopAndMark();
  // With limits of 10 and 110, a step must exceed 1 to coast. The force keeps the full step even
  // if the distance was clamped.
  if (std::abs(delta) > (maxDistance - minDistance) / 100.f) dollyForce_ = delta;
}

void OrbitCamera::OrbitBy(engine::Vector2 delta) {
  degrees_ = {ClampElevation(degrees_.x + delta.x), degrees_.y + delta.y};
  StopAndMark();
  // Each axis is tested by itself, so a mostly horizontal turn coasts in azimuth alone.
  if (std::abs(delta.x) > kOrbitForceThreshold) orbitForce_.x = delta.x;
  if (std::abs(delta.y) > kOrbitForceThreshold) orbitForce_.y = delta.y;
}

void OrbitCamera::ClearForces() {
  moveForce_ = {};
  dollyForce_ = 0.f;
  orbitForce_ = {};
}

// Handles one kind of force per frame. The gestures clear the others before setting their own, so
// at most one kind is active. The coasting dies out only with a dampingRatio below 1 in size.
void OrbitCamera::ApplyInertia() {
  if (!inertia) return;
  // With a distance range of 100, panning and dollying end once the step is under 0.01.
  const float stop = (maxDistance - minDistance) / 10000.f;
  if (moveForce_.squaredLength() >= kNonZeroSquared) {
    engine::Vector3 f = moveForce_ * dampingRatio;
    if (f.magnitude() < stop) f = {};
    // Coasts along the camera's own axes, as the pan itself moved, so that the
    // drift keeps the pan's direction on screen whatever the azimuth.
    origin_ += CameraPlaneOffset({f.x, f.y});
    ClearForces();
    moveForce_ = f;
    dirty_ = true;
    return;
  }
  if (dollyForce_ != 0.f) {
    float f = dollyForce_ * dampingRatio;
    if (std::abs(f) < stop) f = 0.f;
    // At a distance limit the clamp holds the camera still while the force goes on decaying.
    distance_ = ClampDistance(distance_ + f);
    ClearForces();
    dollyForce_ = f;
    dirty_ = true;
    return;
  }
  if (orbitForce_.squaredLength() >= kNonZeroSquared) {
    // With a ratio of 0.5, a force of 4 turns the camera by 2, 1, 0.5 and so on; the seventh step
    // would be 0.03125, under the limit, and becomes 0.
    engine::Vector2 f = orbitForce_ * dampingRatio;
    if (std::abs(f.x) < kOrbitStopThreshold) f.x = 0.f;
    if (std::abs(f.y) < kOrbitStopThreshold) f.y = 0.f;
    degrees_ = {ClampElevation(degrees_.x + f.x), degrees_.y + f.y};
    ClearForces();
    orbitForce_ = f;
    dirty_ = true;
  }
}

void OrbitCamera::UpdatePosition() {
  if (!dirty_) return;
  constexpr float kRadians = std::numbers::pi_v<float> / 180.f;
  const float e = degrees_.x * kRadians;
  const float a = degrees_.y * kRadians;
  const float d = distance_;
  // At zero angles the camera sits at distance d on the negative z side. With elevation 30,
  // azimuth 0 and distance 10 the offset is about (0, 5, -8.66).
  const engine::Vector3 offset{-std::sin(a) * d * std::cos(e), d * std::sin(e), -std::cos(a) * d * std::cos(e)};
  transform().SetPosition(origin_ + offset);
  // Needs the new position, so it follows SetPosition.
  transform().LookAt(origin_, engine::Vector3::Up());
  dirty_ = false;
}

}  // namespace hv
