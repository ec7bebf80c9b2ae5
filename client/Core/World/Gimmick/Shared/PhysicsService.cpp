#include "Core/World/Gimmick/Shared/PhysicsService.h"

#include <cmath>

namespace hv {

void PhysicsService::SetGravity(float gravity, PriorityType priority) {
  if (!std::isfinite(gravity) || std::fabs(gravity - kDefaultGravity) < 0.1f) {
    // Within reach of the default (or not a number at all): a withdrawal.
    ResetGravity(priority);
    return;
  }
  gravityOrder_[priority] = gravity;
  ApplyGravity();
}

void PhysicsService::ResetGravity(PriorityType priority) {
  gravityOrder_.erase(priority);
  ApplyGravity();
}

void PhysicsService::ForceSetDefaultGravity(PriorityType priority) {
  gravityOrder_[priority] = kDefaultGravity;
  ApplyGravity();
}

void PhysicsService::ApplyGravity() {
  gravity_.SetValue(gravityOrder_.empty() ? kDefaultGravity : gravityOrder_.begin()->second);
}

}  // namespace hv
