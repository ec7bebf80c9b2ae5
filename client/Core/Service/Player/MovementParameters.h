#pragma once
// The local character's movement parameters that world objects read or change:
// the one shared vertical set (jumping) and the planar set's defaults. The
// player-character movement reads them every step.
//
//   float jump = hv::ServiceLocator::Get<hv::VerticalMovementParameters>()->jumpSpeed;
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <cstdint>

namespace hv {

class VerticalMovementParameters : public Service<VerticalMovementParameters> {
 public:
  bool canJump = true;
  float jumpSpeed = 10.f;
  // Jumps allowed in the air.
  int32_t availableNotGroundedJumpsCount = 0;
};

struct PlanarMovementParameters {
  float stableGroundedAcceleration = 50.f;
  float stableGroundedDeceleration = 40.f;
};

// The boost limit every character shares.
class PlanarMovementLimits : public Service<PlanarMovementLimits> {
 public:
  float BoostSpeedLimit = 8.f;
};

}  // namespace hv
