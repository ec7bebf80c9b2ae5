#include "Core/World/Area/PlayerCameraRigAdapter.h"

#include <algorithm>
#include <cmath>

namespace hv {

void PlayerCameraRigAdapter::SetRig(engine::OrbitRig* rig) {
  rig_ = rig;
  const float d = rig ? rig->positionDamping : 0.f;
  damping_.fill(engine::Vector3(d, d, d));
}

void PlayerCameraRigAdapter::SetHeadingRecentering(bool on) {
  auto* rig = rig_.Get();
  if (!rig) return;
  rig->xRecentering.enabled = on;
  if (rig->headingFromTarget == on) return;
  // Only while recentring does the X axis count from the player's heading. Left so, a
  // turned camera turns with the player, the player steers by the camera and runs in
  // circles. The camera stays where it is when the axis changes what it counts from.
  const engine::Transform* target = rig->follow();
  const float yaw = target ? target->eulerDegrees().y : 0.f;
  rig->xAxis.value = std::remainder(on ? rig->xAxis.value - yaw : rig->xAxis.value + yaw, 360.f);
  rig->headingFromTarget = on;
}

float PlayerCameraRigAdapter::RecenteringWaitTime() const {
  return rig_ ? rig_->xRecentering.waitTime : 0.f;
}

void PlayerCameraRigAdapter::SetRecenteringWaitTime(float seconds) {
  if (auto* rig = rig_.Get()) rig->xRecentering.waitTime = seconds;
}

float PlayerCameraRigAdapter::RecenteringTime() const { return rig_ ? rig_->xRecentering.recenteringTime : 0.f; }

void PlayerCameraRigAdapter::SetRecenteringTime(float seconds) {
  if (auto* rig = rig_.Get()) rig->xRecentering.recenteringTime = seconds;
}

engine::Vector3 PlayerCameraRigAdapter::OrbitDamping(int orbit) const {
  if (orbit < 0 || orbit >= OrbitCount) return {};
  return damping_[static_cast<size_t>(orbit)];
}

void PlayerCameraRigAdapter::SetOrbitDamping(int orbit, engine::Vector3 damping) {
  if (orbit < 0 || orbit >= OrbitCount) return;
  damping_[static_cast<size_t>(orbit)] = damping;
  float largest = 0.f;
  for (const auto& d : damping_) largest = std::max({largest, d.x, d.y, d.z});
  if (auto* rig = rig_.Get()) rig->positionDamping = largest;
}

}  // namespace hv
