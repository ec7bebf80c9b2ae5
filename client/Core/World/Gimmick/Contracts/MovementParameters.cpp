/*
 * Turns the wanted jump apex height and time into a gravity for the physics engine and a matching
 * jump speed.
 */
#include "Core/World/Gimmick/Contracts/MovementParameters.h"

#include "engine/Physics/Physics.h"

namespace hv {

void VerticalMovementParameters::UpdateParameters() {
  if (!autoCalculate) return;
  engine::Vector3 gravity = engine::Physics::gravity();
  // Height 2.4 and duration 0.2 give -4.8 / 0.04 = -120, and from that a jump speed of 24.
  gravity.y = -2.f * jumpApexHeight / (jumpApexDuration * jumpApexDuration);
  engine::Physics::SetGravity(gravity);
  jumpSpeed = -gravity.y * jumpApexDuration;
}

void VerticalMovementParameters::OnGravityChanged() {
  if (!autoCalculate) return;
  const float g = 2.f * jumpApexHeight / (jumpApexDuration * jumpApexDuration);
  engine::Physics::SetGravity({0, -g, 0});
  jumpSpeed = g * jumpApexDuration;
}

}  // namespace hv
